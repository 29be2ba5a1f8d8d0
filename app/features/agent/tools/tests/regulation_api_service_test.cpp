#include "app/features/agent/tools/regulation_api_service.h"
#include "app/features/agent/tools/regulation_api_tools.h"
#include "app/platform/errors/errors.h"
#include "tests/support/test_server.h"

#include <QCoroTask>
#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::agent_tools;
using namespace tessarin::test_support;
using values::Json;

namespace {

struct Outcome {
    QString text;
    std::optional<QString> stateError;
};

Outcome run(QCoro::Task<QString> task)
{
    auto wrapped = [](QCoro::Task<QString> inner) -> QCoro::Task<Outcome> {
        Outcome outcome;
        try {
            outcome.text = co_await std::move(inner);
        } catch (errors::StateError const& error) {
            outcome.stateError = error.message();
        }
        co_return outcome;
    };
    return QCoro::waitFor(wrapped(std::move(task)));
}

QString const unreachable = QStringLiteral(
    "Regulation API unreachable right now. Do not retry: answer from the regulation summary in context.");

class RegulationApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.start();
        api::ApiClientOptions options;
        options.baseUrl = QUrl(QString::fromStdString(server.origin()));
        options.limits = { std::chrono::seconds(10), std::chrono::milliseconds(2000) };
        options.policy = api::CachePolicy::RefreshAndStore;
        service = std::make_shared<RegulationApiService>(std::make_shared<api::ApiClient>(std::move(options)));
    }

    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (auto const& request : server.requests())
            out.push_back(request.path);
        return out;
    }

    TestServer server;
    std::shared_ptr<RegulationApiService> service;
};

TEST_F(RegulationApiTest, AnIdThatLooksLikeASlugIsAskedBySlugAfterAFailedIdLookup)
{
    server.route("GET", "/v1/regulations/slug/uu-20-2023-asn",
        Response::json(200, R"({"regulation":{"id":"abc123def456ghi","title":"UU ASN","slug":"uu-20-2023-asn"}})"));
    Outcome const outcome = run(service->getRegulation(QStringLiteral(" uu-20-2023-asn "), QStringLiteral("ignored")));
    ASSERT_FALSE(outcome.stateError) << outcome.stateError->toStdString();
    EXPECT_TRUE(outcome.text.startsWith(u"UU ASN\nid: abc123def456ghi · slug: uu-20-2023-asn\n"));
    EXPECT_EQ(paths(),
        (std::vector<std::string> { "/v1/regulations/uu-20-2023-asn", "/v1/regulations/slug/uu-20-2023-asn" }));
}

TEST_F(RegulationApiTest, PermanentFailuresAndNonSlugIdsAreNotRetried)
{
    struct Case {
        char const* id;
        int status;
        char const* message;
    };
    Case const cases[] = {
        { "uu-20-2023-asn", 401, "Login required for this regulation lookup. Ask the user to sign in and try again." },
        { "uu-20-2023-asn", 429, "Regulation API daily limit reached. Try again tomorrow." },
        { "uu-20-2023-asn", 503,
            "Regulation API unreachable right now. Do not retry: answer from the regulation summary in context." },
        { "UU-20-2023", 404, "Not in the Tessarin corpus. Do not retry; use web search and read_pdf(url)." },
        { "abc123def456ghi", 403, "Regulation lookup failed (HTTP 403). Try again." },
    };
    for (Case const& c : cases) {
        std::size_t const before = server.request_count();
        server.route("GET", std::string("/v1/regulations/") + c.id, Response::json(c.status, "{}"));
        Outcome const outcome = run(service->getRegulation(QString::fromUtf8(c.id), std::nullopt));
        EXPECT_EQ(outcome.stateError, QString::fromUtf8(c.message)) << c.id << " " << c.status;
        EXPECT_EQ(server.request_count(), before + 1) << c.id << " " << c.status;
    }
}

TEST_F(RegulationApiTest, NoAnswerAtAllIsUnreachable)
{
    server.stop();
    Outcome const outcome = run(service->getRegulation(QStringLiteral("uu-1-2020"), std::nullopt));
    EXPECT_EQ(outcome.stateError, unreachable);
}

TEST_F(RegulationApiTest, ABodyThatIsNotAnObjectFailsInsteadOfReadingAsAnEmptyRegulation)
{
    for (char const* body : { "[1,2]", "not json", "\"text\"" }) {
        server.route("GET", "/v1/regulations/abc", Response::json(200, body));
        EXPECT_EQ(run(service->getRegulation(QStringLiteral("abc"), std::nullopt)).stateError, unreachable) << body;
    }
}

TEST_F(RegulationApiTest, PathValuesAreSentAsOneEncodedSegment)
{
    server.route("GET", "/v1/regulations/slug/a%2F..%2Fb%20c", Response::json(200, "{}"));
    Outcome const outcome = run(service->getRegulation(std::nullopt, QStringLiteral("a/../b c")));
    ASSERT_FALSE(outcome.stateError);
    EXPECT_EQ(paths(), (std::vector<std::string> { "/v1/regulations/slug/a%2F..%2Fb%20c" }));
    EXPECT_EQ(
        outcome.text, "Regulation detail\nid: -\nChange history: no recorded changes (affected_status is empty).\n");
}

TEST_F(RegulationApiTest, NeitherIdNorSlugIsRefusedBeforeAnyRequest)
{
    EXPECT_EQ(run(service->getRegulation(QStringLiteral(" "), std::nullopt)).stateError,
        QStringLiteral("Provide either \"id\" or \"slug\"."));
    EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(RegulationApiTest, SearchBodyKeepsItsKeyOrderAndClampsLimitAndOffset)
{
    server.route("POST", "/v1/regulation/search", Response::json(200, R"({"hits":[],"found":0})"));
    Outcome const outcome = run(service->searchRegulations(
        QStringLiteral(" UU ASN "), 40, -3, QStringLiteral(" year:=2024 "), QStringLiteral("  ")));
    EXPECT_EQ(outcome.text, "No regulations found for \"UU ASN\" (found: 0).");
    EXPECT_EQ(run(service->searchRegulations(QStringLiteral("%1 %2"), 10, 0, std::nullopt, std::nullopt)).text,
        "No regulations found for \"%1 %2\" (found: 0).");
    ASSERT_EQ(server.request_count(), 2u);
    EXPECT_EQ(server.requests()[0].body,
        R"({"query":"UU ASN","limit":25,"offset":0,"mode":"full_text",)"
        R"("facets":["reg_type","entity","year","is_valid","is_changed"],"filter":"year:=2024"})");
    EXPECT_EQ(RegulationApiService::searchBody("q", 0, 5, std::nullopt, QStringLiteral("year:desc")).dump(),
        R"({"query":"q","limit":1,"offset":5,"mode":"full_text",)"
        R"("facets":["reg_type","entity","year","is_valid","is_changed"],"sort_by":"year:desc"})");
}

TEST_F(RegulationApiTest, SearchWritesAtMostTenHitsAndCountsTheRest)
{
    Json hits = Json::array();
    for (int i = 0; i < 25; ++i)
        hits.push_back(Json { { "regulation", Json { { "id", "r" + std::to_string(i) }, { "title", "T" } } } });
    server.route(
        "POST", "/v1/regulation/search", Response::json(200, Json { { "hits", hits }, { "found", 25.9 } }.dump()));
    QString const text = run(service->searchRegulations("uu", 25, 0, std::nullopt, std::nullopt)).text;
    EXPECT_TRUE(text.startsWith(u"Found 25 regulation(s) for \"uu\":\n1. T [id: r0]\n"));
    EXPECT_TRUE(text.contains(u"\n10. T [id: r9]\n"));
    EXPECT_FALSE(text.contains(u"[id: r10]"));
    EXPECT_TRUE(text.endsWith(u"…and 15 more. Narrow the query or raise \"offset\" to page."));
}

// Entries that are not objects are skipped but still count towards the total without `found`.
TEST_F(RegulationApiTest, HitsTakeMissingValuesFromTheDocument)
{
    Json const answer = Json::parse(R"({"hits":[
        {"regulation":{"id":"abc","abbr":"UU ASN","reg_type":"UU","number":"20"},
         "document":{"title":"Aparatur Sipil Negara","slug":"uu-20-2023","year":2023},
         "score":0.98765,"snippet":"tentang <mark>cuti</mark> <MARK class=\"x\">pegawai</MARK>"},
        7,
        {"document":{}}
    ]})");
    server.route("POST", "/v1/regulation/search", Response::json(200, answer.dump()));
    QString const text = run(service->searchRegulations("cuti", 10, 0, std::nullopt, std::nullopt)).text;
    EXPECT_EQ(text,
        "Found 3 regulation(s) for \"cuti\":\n"
        "1. Aparatur Sipil Negara (UU ASN) — UU 20 2023 [id: abc, slug: uu-20-2023, score: 0.988]\n"
        "   tentang cuti pegawai\n"
        "2. (untitled) [id: -]\n"
        "…and 1 more. Narrow the query or raise \"offset\" to page.");
}

TEST_F(RegulationApiTest, ASearchFailureCarriesItsSentence)
{
    server.route("POST", "/v1/regulation/search", Response::json(429, "{}"));
    EXPECT_EQ(run(service->searchRegulations("uu", 10, 0, std::nullopt, std::nullopt)).stateError,
        QStringLiteral("Regulation API daily limit reached. Try again tomorrow."));
    EXPECT_EQ(run(service->searchRegulations("  ", 10, 0, std::nullopt, std::nullopt)).stateError,
        QStringLiteral("Provide a non-empty \"query\"."));
}

TEST_F(RegulationApiTest, DetailTextWithValidityAbstractAndHistory)
{
    Json payload = Json::parse(R"({"regulation":{"id":"r1","title":"Cipta Kerja","abbr":"UU CK","reg_type":"UU",
        "number":"6","year":2023,"entity":"Pemerintah Pusat","slug":"uu-6-2023","is_valid":true,"abstract":"Ringkas."}})");
    Json history = Json::array();
    history.push_back(Json { { "affected_type", "Mengubah" }, { "description", std::string(501, 'd') },
        { "regulations_source", Json { { "title", "UU 11/2020" }, { "abbr", "UU CK" }, { "slug", "uu-11-2020" } } } });
    history.push_back(Json { { "description", std::string(500, 'e') }, { "regulation_source_id", "src9" } });
    history.push_back("not a record");
    for (int i = 0; i < 21; ++i)
        history.push_back(Json { { "affected_type", "Dicabut" }, { "regulations_source", Json { { "slug", "s" } } } });
    payload["affected_status"] = history;

    QString const text = service->formatDetailPayload(payload);
    QStringList const lines = text.split(u'\n');
    ASSERT_GE(lines.size(), 26);
    EXPECT_EQ(lines[0], "Cipta Kerja (UU CK)");
    EXPECT_EQ(lines[1], "type: UU · number: 6 · year: 2023 · entity: Pemerintah Pusat · id: r1 · slug: uu-6-2023");
    EXPECT_EQ(lines[2], "Validity: is_valid=true is_changed=?");
    EXPECT_EQ(lines[3], "Abstract: Ringkas.");
    EXPECT_EQ(lines[4], "Change history (23 record(s)):");
    EXPECT_EQ(lines[5],
        "1. [Mengubah] " + QString(500, u'd') + QStringLiteral("… — source: UU 11/2020 (UU CK) [slug: uu-11-2020]"));
    EXPECT_EQ(lines[6], "2. [unknown] " + QString(500, u'e') + QStringLiteral(" — source: id src9"));
    EXPECT_EQ(lines[7], "3. [Dicabut]  — source: s");
    EXPECT_EQ(lines[24], "20. [Dicabut]  — source: s");
    EXPECT_EQ(lines[25], "…and 3 more history records.");
    EXPECT_TRUE(text.endsWith(u'\n'));
}

} // namespace

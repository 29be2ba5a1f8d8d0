#include "app/shared/models/models.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace tessarin::models;

namespace {

Json parse(char const* text) { return Json::parse(text); }

Json listItem()
{
    return parse(R"({"id":"r1","title":"Undang-Undang 1","title_only":"UU 1","abbr":"UU1","is_bookmarked":false})");
}

TEST(RegulationsReader, RequiredAndOptionalKeys)
{
    struct Case {
        char const* name;
        char const* key;
        Json value; // null json removes the key when `remove` is set
        bool remove;
        bool ok;
    };
    Case const cases[] = {
        { "complete", nullptr, nullptr, false, true },
        { "no is_bookmarked", "is_bookmarked", nullptr, true, false },
        { "null title", "title", nullptr, false, false },
        { "numeric abbr", "abbr", 5, false, false },
        { "slug null", "slug", nullptr, false, true },
        { "slug number", "slug", 1, false, false },
        { "is_valid text", "is_valid", "yes", false, false },
        { "inserted_at null", "inserted_at", nullptr, false, true },
        { "inserted_at text", "inserted_at", "2024-01-02T03:04:05Z", false, true },
        { "inserted_at bad text", "inserted_at", "kemarin", false, false },
        { "inserted_at number", "inserted_at", 12, false, false },
    };
    for (auto const& c : cases) {
        Json object = listItem();
        if (c.key) {
            if (c.remove)
                object.erase(c.key);
            else
                object[c.key] = c.value;
        }
        auto const read = Regulations::fromJson(object);
        EXPECT_EQ(read.has_value(), c.ok) << c.name << (read ? "" : " " + read.error().message().toStdString());
    }
}

TEST(RegulationsReader, ErrorsNameTheKeyAndKind)
{
    Json object = listItem();
    object["inserted_at"] = "2024-02-30";
    auto const badDate = Regulations::fromJson(object);
    ASSERT_FALSE(badDate);
    EXPECT_EQ(badDate.error().kind, ModelErrorKind::Format);
    EXPECT_EQ(badDate.error().path, QStringLiteral("inserted_at"));

    object = listItem();
    object.erase("title");
    auto const absent = Regulations::fromJson(object);
    ASSERT_FALSE(absent);
    EXPECT_EQ(absent.error().kind, ModelErrorKind::Type);
    EXPECT_EQ(absent.error().message(), QStringLiteral("type error at \"title\": required key is absent"));
}

TEST(RegulationsWriter, KeysInDeclarationOrderAbsentAsNull)
{
    auto const item = Regulations::fromJson(listItem());
    ASSERT_TRUE(item);
    Json const written = toJson(*item);
    std::vector<std::string> keys;
    for (auto const& [key, value] : written.items())
        keys.push_back(key);
    std::vector<std::string> const expected { "id", "title", "title_only", "abbr", "slug", "entity", "is_valid",
        "is_changed", "is_bookmarked", "link_preview", "thumbnail_url", "inserted_at", "updated_at", "created",
        "updated" };
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(written["slug"].is_null());
    auto const again = Regulations::fromJson(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *item);
}

TEST(RegulationsWriter, UtcDateRoundTripsAsUtc)
{
    Json object = listItem();
    object["updated"] = "2024-05-06 01:02:03.5+00:00";
    auto const item = Regulations::fromJson(object);
    ASSERT_TRUE(item && item->updated);
    EXPECT_EQ(toJson(*item)["updated"], "2024-05-06T01:02:03.500Z");
    auto const again = Regulations::fromJson(toJson(*item));
    ASSERT_TRUE(again && again->updated);
    EXPECT_TRUE(again->updated->isUtc());
    EXPECT_EQ(*again->updated, *item->updated);
}

TEST(RegulationsStatusesReader, NestedItemFailsTheLink)
{
    Json link = parse(R"({"id":"s1","affected_type":"Dicabut sebagian dengan :","regulations_source":null})");
    auto const none = RegulationsStatuses::fromJson(link);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->regulationsSource);

    link["regulations_source"] = listItem();
    auto const some = RegulationsStatuses::fromJson(link);
    ASSERT_TRUE(some && some->regulationsSource);
    EXPECT_EQ(some->regulationsSource->abbr, QStringLiteral("UU1"));

    link["regulations_source"].erase("title");
    auto const bad = RegulationsStatuses::fromJson(link);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().path, QStringLiteral("regulations_source.title"));
}

TEST(RegulationFileReader, SizeNamesAndRange)
{
    Json file = parse(R"({"id":"f1","regulation_id":"r1","filename":"a.pdf","file_name":"b.pdf","size":1234.9})");
    auto const read = RegulationFile::fromJson(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size, 1234);
    EXPECT_EQ(read->fileName, QStringLiteral("a.pdf"));
    EXPECT_EQ(read->fname, QStringLiteral("b.pdf"));

    struct Case {
        Json size;
        std::optional<Integer> expected;
        bool ok;
    };
    Case const cases[] = {
        { nullptr, std::nullopt, true },
        { -7.9, -7, true },
        { 9223372036854775807LL, 9223372036854775807LL, true },
        { 18446744073709551615ULL, std::nullopt, false },
        { 1e19, std::nullopt, false },
        { -1e300, std::nullopt, false },
        { "12", std::nullopt, false },
    };
    for (auto const& c : cases) {
        file["size"] = c.size;
        auto const r = RegulationFile::fromJson(file);
        ASSERT_EQ(r.has_value(), c.ok) << c.size.dump();
        if (r) {
            EXPECT_EQ(r->size, c.expected) << c.size.dump();
        }
    }
    file["size"] = nullptr;
    file.erase("filename");
    auto const onlyOther = RegulationFile::fromJson(file);
    ASSERT_TRUE(onlyOther);
    EXPECT_FALSE(onlyOther->fileName);
}

TEST(RegulationRecord, AbsentValuesNeverFailWrongKindsDo)
{
    Json record = parse(R"({"id":"r1","title":null})");
    auto const bare = Regulation::fromRecord(record);
    ASSERT_TRUE(bare) << bare.error().message().toStdString();
    EXPECT_EQ(bare->title, QString());
    EXPECT_FALSE(bare->isBookmarked);
    EXPECT_FALSE(bare->year);

    struct Case {
        char const* key;
        Json value;
        bool ok;
    };
    Case const cases[] = {
        { "enact_date", "", true },
        { "enact_date", "bukan tanggal", true },
        { "enact_date", 20240101, false },
        { "inserted_at", 12, true },
        { "inserted_at", "", true },
        { "inserted_at", false, true },
        { "year", 2024, true },
        { "year", 2024.5, false },
        { "year", "2024", false },
        { "chapters", parse(R"(["Bab I", 2])"), false },
        { "chapter_numbers", parse(R"([1, 2.5])"), false },
        { "link_download", parse(R"([["pdf", "https://x/y.pdf"], 3])"), true },
        { "link_download", "https://x", false },
        { "affected_status", parse(R"([{"id":"s1"}, {"affected_type":"x"}])"), false },
        { "regulations_source", parse(R"([{"id":"r2"}])"), false },
        { "id", nullptr, false },
    };
    for (auto const& c : cases) {
        Json r = record;
        r[c.key] = c.value;
        auto const read = Regulation::fromRecord(r);
        EXPECT_EQ(read.has_value(), c.ok) << c.key << " " << c.value.dump();
    }
    Json dated = record;
    dated["enact_date"] = "bukan tanggal";
    dated["inserted_at"] = 12;
    dated["created"] = "2024-01-02 03:04:05.678Z";
    auto const read = Regulation::fromRecord(dated);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->enactDate);
    EXPECT_FALSE(read->insertedAt);
    ASSERT_TRUE(read->created);
    EXPECT_EQ(writeDateTime(*read->created), QStringLiteral("2024-01-02T03:04:05.678Z"));
}

TEST(RegulationEquality, ListsByContentAndOrder)
{
    Json record = parse(R"({"id":"r1","chapters":["Bab I","Bab II"],"link_download":[{"a":1,"b":[2]}]})");
    auto const a = Regulation::fromRecord(record);
    Json swapped = record;
    swapped["chapters"] = parse(R"(["Bab II","Bab I"])");
    swapped["link_download"] = parse(R"([{"b":[2.0],"a":1}])");
    auto const b = Regulation::fromRecord(swapped);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    auto const c = withField(*b, &Regulation::chapters, a->chapters);
    EXPECT_EQ(*a, c);
    EXPECT_EQ(qHash(*a), qHash(c));
    EXPECT_NE(*a, withField(*a, &Regulation::chapters, std::nullopt));
}

TEST(RegulationEquality, SameInstantDifferentHoldingIsUnequal)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    Json object = listItem();
    object["created"] = "2024-01-01T00:00:00Z";
    auto const utc = Regulations::fromJson(object);
    object["created"] = "2024-01-01T00:00:00";
    auto const local = Regulations::fromJson(object);
    ASSERT_TRUE(utc && local);
    EXPECT_TRUE(utc->created->isAtSameMomentAs(*local->created));
    EXPECT_NE(*utc, *local);
}

TEST(RegulationText, ClassNameAndFields)
{
    Pagination const page { 3, 1, 20 };
    EXPECT_EQ(modelText(page), QStringLiteral("Pagination(totalPages: 3, currentPage: 1, pageSize: 20)"));
    RegulationsResponse const empty { {}, Pagination::empty() };
    EXPECT_EQ(modelText(empty),
        QStringLiteral(
            "RegulationsResponse(results: [], pagination: Pagination(totalPages: 0, currentPage: 1, pageSize: 20))"));
}

TEST(RecentlyUpdated, HoursApartEitherWay)
{
    auto at = [](int hour, int minute) {
        return readDateTimeStrict(QStringLiteral("2024-01-01T%1:%2:00Z")
                                      .arg(hour, 2, 10, QLatin1Char('0'))
                                      .arg(minute, 2, 10, QLatin1Char('0')))
            .value();
    };
    Regulations item;
    item.insertedAt = at(10, 0);
    item.updated = at(11, 59);
    EXPECT_FALSE(isRecentlyUpdated(item));
    item.updated = at(12, 0);
    EXPECT_TRUE(isRecentlyUpdated(item));
    item.updated = at(7, 30);
    EXPECT_TRUE(isRecentlyUpdated(item));
    item.updated.reset();
    item.updatedAt = at(13, 0);
    EXPECT_TRUE(isRecentlyUpdated(item));
    item.insertedAt.reset();
    item.created = at(1, 0);
    EXPECT_FALSE(isRecentlyUpdated(item));
}

} // namespace

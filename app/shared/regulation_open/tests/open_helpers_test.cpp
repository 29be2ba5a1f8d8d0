#include "app/platform/async/wait.h"
#include "app/platform/router/router.h"
#include "app/shared/regulation_open/open_helpers.h"
#include "app/shared/regulation_open/read_pdf_button.h"
#include "app/shared/regulation_open/tracking.h"
#include "app/shared/ui_state/interface_state.h"

#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::regulation_open;
using async::waitForTask;

namespace {

// Records every request and answers with scripted results.
class RecordingController final : public RegulationOpenController {
public:
    QList<RegulationDocumentRef> details;
    QList<RegulationDocumentRef> pdfDetails;
    QList<DocumentOpenRequest> documents;
    DocsOpenResult nextDocument = DocsOpenResult::OpenedNew(DocsTabOpened { "uid-1", "Tab", 1 });
    DetailOpenResult nextDetail = DetailOpenResult::OpenedNew(detail::StartDetailTab {});

    DetailOpenResult openDetail(RegulationDocumentRef const& ref) override
    {
        details.push_back(ref);
        return nextDetail;
    }
    DetailOpenResult openPdfDetail(RegulationDocumentRef const& ref) override
    {
        pdfDetails.push_back(ref);
        return nextDetail;
    }
    QCoro::Task<DocsOpenResult> openDocument(DocumentOpenRequest request) override
    {
        documents.push_back(request);
        co_return nextDocument;
    }
};

struct Navigation {
    DocsOpenResult::Kind kind;
    bool dismissNarrowOverlay;
};

struct Fixture {
    std::shared_ptr<RecordingController> controller = std::make_shared<RecordingController>();
    std::shared_ptr<QList<Navigation>> navigations = std::make_shared<QList<Navigation>>();
    state::ProviderContainer container { {
        state::overrideWithValue(
            regulationOpenControllerProvider, std::shared_ptr<RegulationOpenController>(controller)),
        state::overrideWithValue(openDocsAndNavigateProvider,
            OpenDocsAndNavigate(
                [log = navigations](QPointer<QWidget>, DocsOpenResult result, bool dismiss) -> QCoro::Task<> {
                    log->push_back(Navigation { result.kind(), dismiss });
                    co_return;
                })),
    } };
    QWidget screen;

    Fixture()
    {
        container.attachTo(&screen);
        // Wide enough for the side panel.
        screen.resize(1300, 800);
    }
};

models::Regulation regulation(QString abbr, QString titleOnly, QString title)
{
    models::Regulation r;
    r.id = QStringLiteral("reg-1");
    r.abbr = std::move(abbr);
    r.titleOnly = std::move(titleOnly);
    r.title = std::move(title);
    return r;
}

} // namespace

TEST(OpenHelpers, DocumentAtPageRaisesPagesBelowOneAndReusesTheMostRecentTab)
{
    Fixture f;
    EXPECT_TRUE(waitForTask(openRegulationDocumentAtPage(&f.screen, "r", 0, "src", "https://x/r.pdf")));
    EXPECT_TRUE(waitForTask(openRegulationDocumentAtPage(&f.screen, "r", -3)));
    EXPECT_TRUE(waitForTask(openRegulationDocument(&f.screen, "r", 0)));
    ASSERT_EQ(f.controller->documents.size(), 3);
    EXPECT_EQ(f.controller->documents[0].page, 1);
    EXPECT_EQ(f.controller->documents[0].policy, DocsTabPolicy::reuseMostRecent);
    EXPECT_EQ(f.controller->documents[0].sourceFileId, "src");
    EXPECT_EQ(f.controller->documents[1].page, 1);
    EXPECT_EQ(f.controller->documents[2].page, 0); // passed unchanged
    EXPECT_EQ(f.controller->documents[2].policy, DocsTabPolicy::focusExisting);
    ASSERT_EQ(f.navigations->size(), 3);
    EXPECT_FALSE(f.navigations->at(0).dismissNarrowOverlay);
    EXPECT_FALSE(f.navigations->at(2).dismissNarrowOverlay);
}

TEST(OpenHelpers, DocumentTabChoosesThePolicyAndClosesTheNarrowOverlay)
{
    Fixture f;
    EXPECT_TRUE(waitForTask(openRegulationDocumentTab(
        &f.screen, &f.container, "r", "UU 1", "https://x", DocumentTabOptions { .pageNumber = 4, .openNew = true })));
    f.controller->nextDocument = DocsOpenResult::FocusedExisting(DocsTabOpened { "uid-1", "UU 1", 4 });
    EXPECT_FALSE(waitForTask(openRegulationDocumentTab(&f.screen, &f.container, "r", "UU 1", "https://x")));
    ASSERT_EQ(f.controller->documents.size(), 2);
    EXPECT_EQ(f.controller->documents[0].policy, DocsTabPolicy::openNew);
    EXPECT_EQ(f.controller->documents[0].page, 4);
    EXPECT_EQ(f.controller->documents[1].policy, DocsTabPolicy::focusExisting);
    EXPECT_TRUE(f.navigations->at(0).dismissNarrowOverlay);
}

TEST(OpenHelpers, AFailedOpenIsHandedOnAndReportsNoNewTab)
{
    Fixture f;
    f.controller->nextDocument = DocsOpenResult::OpenFailed("Could not resolve a document for this regulation.");
    EXPECT_FALSE(waitForTask(openRegulationDocument(&f.screen, "r", 1)));
    ASSERT_EQ(f.navigations->size(), 1);
    EXPECT_EQ(f.navigations->at(0).kind, DocsOpenResult::Kind::OpenFailed);
}

TEST(OpenHelpers, AScreenThatIsGoneStopsTheHelperBeforeItStarts)
{
    Fixture f;
    QPointer<QWidget> gone;
    {
        QWidget temporary;
        gone = &temporary;
    }
    EXPECT_FALSE(waitForTask(openRegulationDocumentAtPage(gone, "r", 1)));
    EXPECT_TRUE(f.controller->documents.isEmpty());
}

TEST(OpenHelpers, DetailOpensRevealThePanel)
{
    Fixture f;
    openRegulationDetail(&f.screen, f.container, "r", "Title", std::nullopt);
    ASSERT_EQ(f.controller->details.size(), 1);
    EXPECT_EQ(f.controller->details[0].title, "Title");
    EXPECT_TRUE(f.container.read(ui_state::toggleSidebarRightProvider));
}

TEST(ReadPDFButton, FallbackLinkOnlyFromAFirstEntryOfMoreThanOneItem)
{
    auto r = regulation("UU", "", "");
    EXPECT_FALSE(readPdfFallbackLink(r));
    r.linkDownload = values::Json::parse(R"([["a"],["b","c"]])");
    EXPECT_FALSE(readPdfFallbackLink(r));
    r.linkDownload = values::Json::parse(R"([["name","https://x/f.pdf"]])");
    EXPECT_EQ(readPdfFallbackLink(r), "https://x/f.pdf");
    r.linkDownload = values::Json::parse(R"([])");
    EXPECT_FALSE(readPdfFallbackLink(r));
    r.linkPreview = QString();
    EXPECT_FALSE(readPdfDocumentLink(r));
}

TEST(ReadPDFButton, ReadHereTitleAndLinkFallBackInOrder)
{
    EXPECT_EQ(readHereTitle(regulation("UU 1", "t", "T")), "UU 1");
    EXPECT_EQ(readHereTitle(regulation("  ", "Only", "T")), "Only");
    EXPECT_EQ(readHereTitle(regulation("", " ", "Full")), "Full");
    auto r = regulation("A", "", "");
    r.linkPreview = QStringLiteral("https://x/p.pdf");
    EXPECT_EQ(readHereLink(r, QStringLiteral("  ")), "https://x/p.pdf");
    EXPECT_EQ(readHereLink(r, QStringLiteral("https://own")), "https://own");
}

TEST(ReadPDFButton, BothActionsAskTheController)
{
    Fixture f;
    auto r = regulation("", "Only title", "Full");
    r.linkDownload = values::Json::parse(R"([["x"]])");
    auto* button = new ReadPDFButton(r, std::nullopt, &f.screen);
    EXPECT_EQ(button->readButton()->text(), "Read ");
    button->readHereButton()->click();
    ASSERT_EQ(f.controller->pdfDetails.size(), 1);
    EXPECT_EQ(f.controller->pdfDetails[0].title, "Only title");
    button->readButton()->click();
    ASSERT_EQ(f.controller->documents.size(), 1);
    EXPECT_EQ(f.controller->documents[0].page, 1);
    EXPECT_FALSE(f.controller->documents[0].fallbackUri);
    EXPECT_EQ(f.controller->documents[0].tabName, "");
}

TEST(OpenEntityDetail, BlankNamesDoNothingAndOthersKeepTheirBlanks)
{
    router::RouterConfig config;
    auto const page = [](router::RouteState const&) { return new QWidget; };
    config.routes = {
        router::Route { QStringLiteral("/"), QStringLiteral("home"), page },
        router::Route { QStringLiteral("/entity-by-name"), QStringLiteral("entity-by-name"), page },
    };
    router::Router router(std::move(config));
    QWidget screen;
    router.attachTo(&screen);
    waitForTask(openEntityDetail(&screen, "   "));
    EXPECT_EQ(router.location().path(), "/");
    waitForTask(openEntityDetail(&screen, " Bank Indonesia "));
    EXPECT_EQ(router.location().path(), "/entity-by-name");
    EXPECT_EQ(router.location().query().at(0).second, " Bank Indonesia ");
}

TEST(VisitorTracking, ReportsReachTheHookAndChangeNothingElse)
{
    QStringList seen;
    VisitorTrackingService::setHookForTesting(
        [&](QString const& cls, QString const& name, QString const&) { seen << cls + "/" + name; });
    struct Home : PageTrackingMixin {
        QString trackingScreenClass() const override { return "HomePage"; }
        QString trackingScreenName() const override { return "home_page"; }
    } home;
    home.initPageTracking();
    home.disposePageTracking();
    pushMessageBackgroundHandler({});
    VisitorTrackingService::setHookForTesting({});
    EXPECT_EQ(seen, QStringList({ "HomePage/home_page" }));
}

#include "shell_test_support.h"

#include "app/core/open_with/open_with_service.h"
#include "app/core/shell/transient_messages.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace tessarin;
using namespace shell_test;

// A host that launched the application with files.
class LaunchFiles : public open_with::PlatformOpenWithBridge {
public:
    explicit LaunchFiles(open_with::OpenWithBatch batch)
        : m_batch(std::move(batch))
    {
    }
    QCoro::Task<open_with::OpenWithBatch> takeInitial() override { co_return m_batch; }
    void subscribe() override { }

private:
    open_with::OpenWithBatch m_batch;
};

// The stand-ins of a build without the features they stand for never report success.
TEST(StandinsTest, AFileOpenedWithTheAppFailsWithThePlainReasonAndNothingNavigates)
{
    auto environment = shell::standins::makeStandinEnvironment();
    auto container = makeContainer(storeWithOnboarding(true), environment);
    auto* bridge = new LaunchFiles({ { QStringLiteral("/tmp/a.pdf"), QStringLiteral("a.pdf") },
        { QStringLiteral("/tmp/empty.docx"), QStringLiteral("empty.docx") } });
    open_with::OpenWithService service(bridge);
    bridge->setParent(&service);
    shell::TessarinRootView root(*container, &service);
    container->attachTo(&root);
    root.resize(1000, 700);
    QApplication::processEvents();
    QString const before = root.router().location().toString();

    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    QString const expected = QStringLiteral("Opening documents is not available in this build. (1 more file could "
                                            "not be opened.)");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell::WindowMessageBar::shownText(&root) == expected; }, 5000))
        << shell::WindowMessageBar::shownText(&root).toStdString();
    EXPECT_EQ(root.router().location().toString(), before);
    auto const* opener = static_cast<shell::standins::UnavailableDocumentOpener const*>(environment->documents.get());
    ASSERT_EQ(opener->calls().size(), 1);
    EXPECT_EQ(opener->calls()[0].files.size(), 2);
}

TEST(StandinsTest, PlaceholderPagesAndShellActionsSayTheyAreNotThereYet)
{
    auto environment = shell::standins::makeStandinEnvironment();
    auto container = makeContainer(storeWithOnboarding(true), environment);
    open_with::OpenWithService service(nullptr);
    shell::TessarinRootView root(*container, &service);
    container->attachTo(&root);
    root.resize(1000, 700);
    root.show();
    root.router().go(QStringLiteral("/docs"));
    QApplication::processEvents();

    auto* notice = root.findChild<QLabel*>(QStringLiteral("placeholderNotice"));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), QStringLiteral("This page is not available in this build yet."));

    environment->toggleExplorer(&root);
    EXPECT_EQ(
        shell::WindowMessageBar::shownText(&root), QStringLiteral("The file explorer is not available in this build."));
    environment->openPanelStart(&root);
    EXPECT_EQ(
        shell::WindowMessageBar::shownText(&root), QStringLiteral("The detail panel is not available in this build."));
    // Quick open would focus the top bar's search.
    container->notifier(shell::quickOpenRequestProvider).fire();
    QApplication::processEvents();
    EXPECT_EQ(shell::WindowMessageBar::shownText(&root), QStringLiteral("Search is not available in this build."));
}

}

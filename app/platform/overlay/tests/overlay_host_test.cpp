#include "app/platform/overlay/overlay.h"

#include "app/platform/async/manual_clock.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tessarin::overlay;
using namespace std::chrono_literals;

namespace {

class OverlayHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window.resize(1000, 800);
        m_page = new QPushButton("page", &m_window);
        m_page->setGeometry(0, 0, 100, 30);
        m_window.show();
        m_host = OverlayHost::install(&m_window, m_clock);
    }

    static QWidget* box(int width, int height)
    {
        auto* widget = new QWidget;
        widget->setFixedSize(width, height);
        return widget;
    }

    static QWidget* frameOf(OverlayRoute* route) { return route->content()->parentWidget(); }

    tessarin::async::ManualClock m_clock;
    QWidget m_window;
    QPushButton* m_page = nullptr;
    OverlayHost* m_host = nullptr;
};

} // namespace

TEST_F(OverlayHostTest, BarrierTapDismissesOnlyWhenAllowedAndNeverFromInsideTheContent)
{
    auto* route = m_host->showDialog(box(200, 100), { .name = "detail" });
    QSignalSpy closed(route, &OverlayRoute::closed);
    auto result = route->closedResult();
    QWidget* frame = frameOf(route);
    EXPECT_EQ(route->content()->geometry(), QRect(400, 350, 200, 100));

    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(500, 400)); // on the content's area
    EXPECT_TRUE(route->isActive());
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(route->isActive());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(result.isReady());
    EXPECT_FALSE(m_host->canPop());

    auto* sticky = m_host->showDialog(box(200, 100), { .name = "confirm", .barrierDismissible = false });
    QTest::mouseClick(frameOf(sticky), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(frameOf(sticky), Qt::Key_Escape);
    EXPECT_TRUE(sticky->isCurrent());
    sticky->pop(QStringLiteral("done"));
    EXPECT_FALSE(m_host->canPop());

    auto* escapable = m_host->showBottomSheet(box(300, 200), { .name = "sheet" });
    QTest::keyClick(frameOf(escapable), Qt::Key_Escape);
    EXPECT_FALSE(escapable->isActive());
}

TEST_F(OverlayHostTest, StackOfNamedRoutes)
{
    auto* dialog = m_host->showDialog(box(200, 100), { .name = "detail" });
    auto* sheet = m_host->showBottomSheet(box(300, 200), { .name = "picker" });
    EXPECT_EQ(m_host->routes(), (QList<OverlayRoute*> { dialog, sheet }));
    EXPECT_TRUE(sheet->isCurrent());
    EXPECT_FALSE(dialog->isCurrent());
    EXPECT_EQ(m_host->routeOf(dialog->content()), dialog);
    EXPECT_EQ(m_host->routeOf(m_page), nullptr);
    EXPECT_EQ(sheet->content()->geometry(), QRect(350, 600, 300, 200));

    // Closing a route below the top leaves the top one current.
    dialog->pop();
    EXPECT_TRUE(sheet->isCurrent());
    EXPECT_EQ(m_host->routes(), (QList<OverlayRoute*> { sheet }));

    auto future = sheet->closedResult();
    EXPECT_TRUE(m_host->pop(42));
    EXPECT_FALSE(m_host->pop());
    ASSERT_TRUE(future.isReady());
    QVariant value;
    [](auto f, QVariant& out) -> QCoro::Task<> { out = co_await f; }(future, value);
    EXPECT_EQ(value, 42);
}

TEST_F(OverlayHostTest, DialogSizingFollowsInsetsMaxWidthAndHeightFactor)
{
    auto* route = m_host->showDialog(new QWidget,
        { .name = "detail",
            .insets = QMargins(12, 16, 12, 16),
            .maxWidth = 760,
            .fillWidth = true,
            .heightFactor = 0.9 });
    auto* content = route->content();
    EXPECT_EQ(content->width(), 760);
    EXPECT_EQ(content->height(), 691);
    EXPECT_EQ(content->x(), 120);

    m_window.resize(500, 400);
    QApplication::processEvents();
    EXPECT_EQ(content->width(), 476);
    EXPECT_EQ(content->height(), 331);
}

TEST_F(OverlayHostTest, TabStaysInsideTheRoute)
{
    QApplication::setActiveWindow(&m_window);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* first = new QLineEdit(content);
    auto* second = new QLineEdit(content);
    layout->addWidget(first);
    layout->addWidget(second);
    m_page->setFocus();
    auto* route = m_host->showDialog(content, { .name = "form" });
    EXPECT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Tab);
    EXPECT_TRUE(first->hasFocus());
    route->pop();
    EXPECT_TRUE(m_page->hasFocus());
}

TEST_F(OverlayHostTest, FocusGoesToTheContentsOwnChoiceAndBackToTheRouteBelow)
{
    QApplication::setActiveWindow(&m_window);
    m_page->setFocus();
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    auto* name = new QLineEdit(form);
    auto* note = new QLineEdit(form);
    layout->addWidget(name);
    layout->addWidget(note);
    // The content chose its control before it was shown: that choice stands.
    note->setFocus();
    auto* dialog = m_host->showDialog(form, { .name = "detail" });
    EXPECT_TRUE(note->hasFocus());

    name->setFocus();
    auto* confirm = new QPushButton("OK");
    auto* popup = m_host->showDialog(confirm, { .name = "confirm" });
    EXPECT_TRUE(confirm->hasFocus());
    // Closing the popup gives the focus back to the dialog's control, not to its frame,
    // so the dialog's own shortcuts work again.
    popup->pop();
    EXPECT_TRUE(name->hasFocus());
    dialog->pop();
    EXPECT_TRUE(m_page->hasFocus());
}

TEST_F(OverlayHostTest, ARouteDeletedWhileOpenLeavesNoScrimBehind)
{
    auto* dialog = m_host->showDialog(box(200, 100), { .name = "detail" });
    auto* sheet = m_host->showBottomSheet(box(300, 200), { .name = "picker" });
    QPointer<QWidget> const sheetFrame = frameOf(sheet);
    auto result = sheet->closedResult();
    delete sheet;
    EXPECT_TRUE(result.isReady());
    EXPECT_FALSE(sheetFrame && sheetFrame->isVisible());
    EXPECT_EQ(m_host->routes(), (QList<OverlayRoute*> { dialog }));
    EXPECT_TRUE(dialog->isCurrent());
    EXPECT_TRUE(m_host->pop());
    EXPECT_FALSE(m_host->canPop());
    EXPECT_FALSE(m_host->pop());
}

TEST_F(OverlayHostTest, OneMessageAtATimeWithTimerActionAndClose)
{
    QSignalSpy closed(m_host, &OverlayHost::messageClosed);
    auto reasonAt = [&](int i) { return closed.at(i).at(0).value<MessageCloseReason>(); };

    m_host->showMessage({ .text = "Saved", .kind = "success", .duration = 2500ms });
    auto* second = m_host->showMessage({ .text = "Failed", .kind = "error", .duration = 4000ms });
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(reasonAt(0), MessageCloseReason::Replaced);
    EXPECT_EQ(m_host->currentMessage(), second);
    EXPECT_EQ(second->width(), 420);

    m_clock.advance(3999ms);
    EXPECT_EQ(m_host->currentMessage(), second);
    m_clock.advance(1ms);
    EXPECT_EQ(m_host->currentMessage(), nullptr);
    EXPECT_EQ(reasonAt(1), MessageCloseReason::Timeout);

    int actions = 0;
    auto* withAction
        = m_host->showMessage({ .text = "Deleted", .actionLabel = "Undo", .onAction = [&] { ++actions; } });
    m_clock.advance(1h);
    EXPECT_EQ(m_host->currentMessage(), withAction);
    QTest::mouseClick(withAction->actionButton(), Qt::LeftButton);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(reasonAt(2), MessageCloseReason::Action);

    auto* closable = m_host->showMessage({ .text = "Note" });
    QTest::mouseClick(closable->closeButton(), Qt::LeftButton);
    EXPECT_EQ(reasonAt(3), MessageCloseReason::Closed);
    EXPECT_EQ(m_host->currentMessage(), nullptr);
}

TEST_F(OverlayHostTest, MessageWidthDependsOnTheWindowWidth)
{
    for (auto [windowWidth, expected] : { std::pair { 601, 420 }, std::pair { 600, 568 } }) {
        m_window.resize(windowWidth, 500);
        QApplication::processEvents();
        auto* bar = m_host->showMessage({ .text = "Hello" });
        EXPECT_EQ(bar->width(), expected) << windowWidth;
    }
}

TEST_F(OverlayHostTest, HostIsFoundFromAnyWidgetOfItsWindow)
{
    EXPECT_EQ(OverlayHost::of(m_page), m_host);
    EXPECT_EQ(OverlayHost::install(m_page), m_host);
    QWidget other;
    EXPECT_EQ(OverlayHost::of(&other), nullptr);
}

TEST(OverlayHostLifetimeTest, RoutesEndWhenTheirContentOrTheirWindowGoesAway)
{
    auto window = std::make_unique<QWidget>();
    window->resize(800, 600);
    window->show();
    auto* host = OverlayHost::install(window.get());

    auto* content = new QWidget;
    auto* dropped = host->showDialog(content, { .name = "dropped" });
    QSignalSpy closed(dropped, &OverlayRoute::closed);
    delete content;
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(host->canPop());

    auto result = host->showDialog(new QWidget, { .name = "orphan" })->closedResult();
    bool resumed = false;
    auto waiter = [](auto future, bool& flag) -> QCoro::Task<> {
        co_await future;
        flag = true;
    }(result, resumed);
    window.reset();
    QApplication::processEvents();
    EXPECT_TRUE(resumed);
}

#include "app/core/shortcuts/arrow_focus_traversal.h"
#include "app/platform/overlay/overlay_host.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using namespace tessarin::shortcuts;

// A window with a content pane of three buttons around a text field, and a detail pane
// with one button.
class TraversalTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto* content = new QWidget;
        auto* contentLayout = new QVBoxLayout(content);
        for (char const* name : { "a", "b" }) {
            auto* button = new QPushButton(QString::fromLatin1(name));
            button->setObjectName(QString::fromLatin1(name));
            contentLayout->addWidget(button);
        }
        field = new QLineEdit;
        contentLayout->addWidget(field);
        auto* c = new QPushButton(QStringLiteral("c"));
        c->setObjectName(QStringLiteral("c"));
        contentLayout->addWidget(c);
        hidden = new QPushButton(QStringLiteral("hidden"));
        contentLayout->addWidget(hidden);
        hidden->hide();

        auto* detail = new QWidget;
        auto* detailLayout = new QVBoxLayout(detail);
        auto* d = new QPushButton(QStringLiteral("d"));
        d->setObjectName(QStringLiteral("d"));
        detailLayout->addWidget(d);

        auto* root = new QWidget;
        auto* rootLayout = new QHBoxLayout(root);
        contentScope = new PaneFocusScope(AppFocusPane::content, content);
        detailScope = new PaneFocusScope(AppFocusPane::detail, detail);
        rootLayout->addWidget(contentScope);
        rootLayout->addWidget(detailScope);
        traversal = new ArrowFocusTraversal(root, &window);
        auto* windowLayout = new QVBoxLayout(&window);
        windowLayout->addWidget(traversal);
        window.resize(400, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget* named(char const* name) { return window.findChild<QWidget*>(QString::fromLatin1(name)); }
    QString focused() const
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("<none>");
    }
    void press(Qt::Key key, bool autoRepeat = false)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(target, &event);
    }

    QWidget window;
    ArrowFocusTraversal* traversal = nullptr;
    PaneFocusScope* contentScope = nullptr;
    PaneFocusScope* detailScope = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* hidden = nullptr;
};

TEST_F(TraversalTest, ArrowsMoveThroughThePaneAndWrapSkippingTextFieldsAndHiddenControls)
{
    named("a")->setFocus();
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        press(Qt::Key_Down);
        visited << focused();
    }
    EXPECT_EQ(visited, (QStringList { "b", "c", "a", "b" }));
    press(Qt::Key_Up);
    press(Qt::Key_Left);
    EXPECT_EQ(focused(), "c"); // Left behaves as Up, and wraps
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), "a");
}

TEST_F(TraversalTest, ARepeatedArrowMovesOnce)
{
    named("a")->setFocus();
    press(Qt::Key_Down, true);
    EXPECT_EQ(focused(), "a");
}

TEST_F(TraversalTest, TextFieldsKeepTheirArrows)
{
    field->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(TraversalTest, AnOwningControlConsumesDeclinedArrows)
{
    named("a")->parentWidget()->setProperty(kOwnsArrowKeysProperty, true);
    named("a")->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), "a");
}

TEST_F(TraversalTest, EscapeLeavesNothingFocusedAndArrowsStartAgainInTheActivePane)
{
    named("d")->setFocus();
    EXPECT_EQ(traversal->controller().activePane(), AppFocusPane::detail);
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), "d");

    traversal->controller().activate(AppFocusPane::content);
    QApplication::focusWidget()->clearFocus();
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), "c"); // Up from nothing: the last control of the active pane
}

TEST_F(TraversalTest, ShortcutOwnershipFollowsFocusThenActivePaneThenContent)
{
    EXPECT_TRUE(shellPaneOwnsShortcuts(traversal, AppFocusPane::content));
    EXPECT_FALSE(shellPaneOwnsShortcuts(traversal, AppFocusPane::detail));
    named("d")->setFocus();
    EXPECT_TRUE(shellPaneOwnsShortcuts(traversal, AppFocusPane::detail));
    named("d")->clearFocus();
    EXPECT_TRUE(shellPaneOwnsShortcuts(traversal, AppFocusPane::detail)); // the active pane
    QWidget outside;
    EXPECT_TRUE(shellPaneOwnsShortcuts(&outside, AppFocusPane::detail)); // no controller above
}

TEST_F(TraversalTest, ShortcutFocusPrefersRegisteredTargetsThatCanTakeIt)
{
    auto& controller = traversal->controller();
    new PaneShortcutTarget(AppFocusPane::detail, hidden); // not eligible: hidden
    auto* d = named("d");
    new PaneShortcutTarget(AppFocusPane::detail, d);
    EXPECT_TRUE(controller.requestShortcutFocus(AppFocusPane::detail));
    EXPECT_EQ(QApplication::focusWidget(), d);
    EXPECT_EQ(controller.activePane(), AppFocusPane::detail);

    EXPECT_TRUE(controller.requestShortcutFocus(AppFocusPane::content)); // the marker itself
    EXPECT_EQ(QApplication::focusWidget(), contentScope);

    controller.dispose();
    EXPECT_FALSE(controller.requestShortcutFocus(AppFocusPane::detail));
}

TEST_F(TraversalTest, PanesAreFoundThroughTheirMarkers)
{
    auto& controller = traversal->controller();
    EXPECT_EQ(controller.paneFor(named("b")), AppFocusPane::content);
    EXPECT_EQ(controller.paneNodeFor(named("d")), detailScope);
    EXPECT_EQ(controller.paneFor(&window), std::nullopt);
    EXPECT_EQ(controller.fallbackScope(), contentScope);
}

TEST_F(TraversalTest, ControlsOfAnotherWindowAreNotPartOfThePane)
{
    // A window parented inside the pane (a tool window, a detached dialog) is not a control
    // of the pane, even while it is shown.
    auto* dialog = new QDialog(named("b"));
    auto* inner = new QPushButton(QStringLiteral("inner"), dialog);
    inner->setObjectName(QStringLiteral("inner"));
    dialog->show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    named("a")->setFocus();
    QStringList visited;
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Down);
        visited << focused();
    }
    EXPECT_EQ(visited, (QStringList { "b", "c", "a" }));
    EXPECT_EQ(PaneFocusController::nodesInScope(contentScope).size(), 3);
}

TEST_F(TraversalTest, ArrowsMoveThroughTheControlsOfAnOpenDialog)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    for (char const* name : { "x", "field", "y" }) {
        QWidget* control = QByteArray(name) == "field" ? static_cast<QWidget*>(new QLineEdit)
                                                       : new QPushButton(QString::fromLatin1(name));
        control->setObjectName(QString::fromLatin1(name));
        layout->addWidget(control);
    }
    auto* host = tessarin::overlay::OverlayHost::install(&window);
    host->showDialog(content);
    QApplication::processEvents();
    named("x")->setFocus();

    // Down skips the text field and wraps inside the dialog; the pages behind stay out.
    QStringList visited;
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Down);
        visited << focused();
    }
    EXPECT_EQ(visited, (QStringList { "y", "x", "y" }));
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), "x");

    // Escape is the dialog's own: it closes the route.
    press(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(host->canPop());
}

}

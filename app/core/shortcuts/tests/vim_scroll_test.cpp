#include "app/core/shortcuts/scroll_key_region.h"
#include "app/core/shortcuts/vim_scroll.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using namespace tessarin::shortcuts;
using Result = VimScrollKeyHandler::Result;

// A key as typed: the key, its text and modifiers.
KeyPress key(Qt::Key k, QString text = {}, bool shift = false, bool ctrl = false, bool opt = false, bool cmd = false)
{
    KeyPress p;
    p.key = k;
    p.text = text;
    p.shift = shift;
    p.ctrl = ctrl;
    p.opt = opt;
    p.cmd = cmd;
    return p;
}
KeyPress ch(char c)
{
    if (c >= '0' && c <= '9')
        return key(static_cast<Qt::Key>(Qt::Key_0 + (c - '0')), QString(QChar(c)));
    if (c == 'G')
        return key(Qt::Key_G, QStringLiteral("G"), true);
    if (c == '$')
        return key(Qt::Key_Dollar, QStringLiteral("$"), true);
    return key(static_cast<Qt::Key>(Qt::Key_A + (c - 'a')), QString(QChar(c)));
}
KeyPress repeat(KeyPress p)
{
    p.phase = KeyPress::Phase::Repeat;
    return p;
}

class VimScrollTest : public testing::Test {
protected:
    VimScrollActions actions(bool pages = true)
    {
        VimScrollActions a;
        a.scrollBy = [this](double dx, double dy) { log << QStringLiteral("by %1,%2").arg(dx).arg(dy); };
        a.scrollPages = [this](double n) { log << QStringLiteral("pages %1").arg(n); };
        a.toVerticalEdge = [this](bool bottom) { log << (bottom ? QStringLiteral("bottom") : QStringLiteral("top")); };
        a.toHorizontalEdge = [this](bool right) { log << (right ? QStringLiteral("right") : QStringLiteral("left")); };
        if (pages)
            a.goToPage = [this](int page) { log << QStringLiteral("page %1").arg(page); };
        return a;
    }
    QStringList type(std::string const& keys, bool pages = true)
    {
        auto a = actions(pages);
        for (char c : keys)
            handler.handle(ch(c), a);
        return std::exchange(log, {});
    }

    VimScrollKeyHandler handler;
    QStringList log;
    void SetUp() override
    {
        handler.setTextInputProbe([this] { return textFocused; });
    }
    bool textFocused = false;
};

TEST_F(VimScrollTest, KeySequences)
{
    struct Case {
        std::string keys;
        bool pages;
        QStringList expected;
    } const cases[] = {
        { "j", true, { "by 0,64" } }, { "5j", true, { "by 0,320" } },
        { "1234j", true, { "by 0,14976" } }, // the count keeps the last three digits: 234
        { "0j", true, { "left", "by 0,64" } }, { "10j", true, { "by 0,640" } }, { "k", true, { "by 0,-64" } },
        { "3h", true, { "by -192,0" } }, { "l", true, { "by 64,0" } }, { "gg", true, { "top" } },
        { "1gg", true, { "top" } }, { "7gg", true, { "page 7" } }, { "7gg", false, { "top" } },
        { "G", true, { "bottom" } }, { "7G", true, { "page 7" } }, { "7G", false, { "bottom" } },
        { "$", true, { "right" } }, { "5x", true, {} },
        { "5xj", true, { "by 0,64" } }, // an unknown key drops the count
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.keys);
        handler.reset();
        EXPECT_EQ(type(c.keys, c.pages), c.expected);
    }
}

TEST_F(VimScrollTest, ControlAndPageKeys)
{
    auto a = actions();
    handler.handle(ch('2'), a);
    EXPECT_EQ(handler.handle(key(Qt::Key_D, {}, false, true), a), Result::handled);
    handler.handle(key(Qt::Key_U, {}, false, true), a);
    handler.handle(ch('3'), a);
    handler.handle(key(Qt::Key_PageDown), a);
    handler.handle(key(Qt::Key_PageUp), a);
    EXPECT_EQ(log, (QStringList { "pages 1", "pages -0.5", "pages 3", "pages -1" }));
    log.clear();

    handler.handle(ch('4'), a);
    EXPECT_EQ(handler.handle(key(Qt::Key_D, {}, true, true), a), Result::ignored); // Ctrl+Shift+D
    EXPECT_FALSE(handler.hasPendingInput());
    handler.handle(ch('4'), a);
    handler.handle(key(Qt::Key_End), a); // End ignores the count
    handler.handle(key(Qt::Key_Home), a);
    EXPECT_EQ(log, (QStringList { "bottom", "top" }));
}

TEST_F(VimScrollTest, RepeatsScrollWithoutCounts)
{
    auto a = actions();
    EXPECT_EQ(handler.handle(repeat(ch('j')), a), Result::handled);
    EXPECT_EQ(handler.handle(repeat(key(Qt::Key_PageDown)), a), Result::handled);
    EXPECT_EQ(handler.handle(repeat(key(Qt::Key_D, {}, false, true)), a), Result::handled);
    EXPECT_EQ(handler.handle(repeat(ch('g')), a), Result::handled);
    EXPECT_EQ(handler.handle(repeat(ch('5')), a), Result::handled);
    EXPECT_EQ(handler.handle(repeat(key(Qt::Key_End)), a), Result::handled);
    EXPECT_EQ(handler.handle(repeat(key(Qt::Key_J, {}, false, false, true)), a), Result::ignored);
    EXPECT_EQ(log, (QStringList { "by 0,64", "pages 1", "pages 0.5" }));
    EXPECT_FALSE(handler.hasPendingInput());
}

TEST_F(VimScrollTest, EscapeModifiersAndTextFields)
{
    auto a = actions();
    EXPECT_EQ(handler.handle(key(Qt::Key_Escape), a), Result::ignored); // nothing pending: passed on
    handler.handle(ch('5'), a);
    EXPECT_EQ(handler.handle(key(Qt::Key_Shift, {}, true), a), Result::ignored);
    EXPECT_TRUE(handler.hasPendingInput()); // Shift alone keeps the count
    EXPECT_EQ(handler.handle(key(Qt::Key_Escape), a), Result::handled);
    EXPECT_FALSE(handler.hasPendingInput());

    handler.handle(ch('5'), a);
    EXPECT_EQ(handler.handle(key(Qt::Key_J, QStringLiteral("j"), false, false, false, true), a), Result::ignored);
    EXPECT_FALSE(handler.hasPendingInput());

    handler.handle(ch('5'), a);
    textFocused = true;
    EXPECT_EQ(handler.handle(ch('j'), a), Result::ignored);
    EXPECT_FALSE(handler.hasPendingInput());
    EXPECT_TRUE(log.isEmpty());
}

TEST(VimScrollTimeout, APartialCommandIsForgotten)
{
    VimScrollKeyHandler handler(std::chrono::milliseconds(30));
    handler.setTextInputProbe([] { return false; });
    QStringList log;
    VimScrollActions a;
    a.scrollBy = [&](double, double dy) { log << QString::number(dy); };
    a.toVerticalEdge = [&](bool bottom) { log << (bottom ? "bottom" : "top"); };
    handler.handle(ch('5'), a);
    handler.handle(ch('g'), a);
    QElapsedTimer clock;
    clock.start();
    while (handler.hasPendingInput() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    handler.handle(ch('g'), a); // a fresh single g
    handler.handle(ch('j'), a);
    EXPECT_EQ(log, QStringList { "64" });
}

TEST(ScrollKeyRegion, AScrollAreaInsideLeavesItsKeysToTheRegionFirst)
{
    QStringList log;
    VimScrollActions actions;
    actions.scrollBy = [&](double dx, double dy) { log << QStringLiteral("by %1,%2").arg(dx).arg(dy); };
    actions.scrollPages = [&](double n) { log << QStringLiteral("pages %1").arg(n); };
    auto* area = new QScrollArea;
    auto* tall = new QWidget;
    tall->setMinimumSize(200, 5000);
    area->setWidget(tall);
    QWidget window;
    auto* region = new ScrollKeyRegion(actions, area);
    (new QVBoxLayout(&window))->addWidget(region);
    window.resize(300, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    area->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), area);

    QTest::keyClick(window.windowHandle(), Qt::Key_5);
    QTest::keyClick(window.windowHandle(), Qt::Key_Down);
    QTest::keyClick(window.windowHandle(), Qt::Key_PageDown);
    QTest::keyClick(window.windowHandle(), Qt::Key_J);
    EXPECT_EQ(log, (QStringList { "by 0,320", "pages 1", "by 0,64" }));
    EXPECT_EQ(area->verticalScrollBar()->value(), 0); // only the region's actions scrolled

    // What the interpreter declines still reaches the area.
    QTest::keyClick(window.windowHandle(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(log.size(), 3);
}

}

#include "host/services/caption_buttons.h"

#include <gtest/gtest.h>

namespace {

using tessarin::host::alignedButtonTop;

struct Case {
    double containerHeight;
    double buttonTop;
    double buttonHeight;
    std::optional<double> expected;
};

TEST(CaptionButtons, CentresButtonsTwentyTwoPixelsBelowTheTop)
{
    Case const cases[] = {
        { 43.5, 0, 14, std::nullopt }, // within half a pixel of 44: left alone
        { 44.4, 0, 14, std::nullopt },
        { 44.0, 3, 14, std::nullopt },
        { 28.0, 7, 14, 15.0 }, // centre at 22
        { 28.0, 14.6, 14, std::nullopt }, // already within half a pixel of 15
        { 28.0, 14.4, 14, 15.0 },
        { 60.0, 23, 16, 14.0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.containerHeight << " " << c.buttonTop);
        EXPECT_EQ(alignedButtonTop(c.containerHeight, c.buttonTop, c.buttonHeight), c.expected);
    }
}

}

#include "host/services/caption_button_strip.h"

#include <QToolButton>

namespace {

TEST(CaptionButtonStrip, ButtonsSitCentredInTheCaptionBarAndActOnTheWindow)
{
    QWidget window;
    window.resize(800, 600);
    auto* strip = new tessarin::host::CaptionButtonStrip(&window);
    window.show();
    EXPECT_EQ(strip->height(), 44);
    for (QToolButton* button : { strip->closeButton(), strip->minimiseButton(), strip->maximiseButton() })
        EXPECT_EQ(button->y() + button->height() / 2.0, 22.0) << button->objectName().toStdString();
    // Left to right, inside the caption bar's leading inset, never overlapping.
    EXPECT_LT(strip->closeButton()->geometry().right(), strip->minimiseButton()->x());
    EXPECT_LT(strip->minimiseButton()->geometry().right(), strip->maximiseButton()->x());

    strip->maximiseButton()->click();
    EXPECT_TRUE(window.isMaximized());
    strip->maximiseButton()->click();
    EXPECT_FALSE(window.isMaximized());
    strip->closeButton()->click();
    EXPECT_FALSE(window.isVisible());
}

}

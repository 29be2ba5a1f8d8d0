#include "app/features/models/widgets/tests/dialog_fixture.h"
#include "app/features/models/widgets/unified_model_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::models;
using namespace tessarin::models::testing;

namespace {

QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x1e1f22));
    p.setColor(QPalette::WindowText, QColor(0xe6e6e6));
    p.setColor(QPalette::Base, QColor(0x26272b));
    p.setColor(QPalette::AlternateBase, QColor(0x34353a));
    p.setColor(QPalette::Text, QColor(0xe6e6e6));
    p.setColor(QPalette::Button, QColor(0x2d2e33));
    p.setColor(QPalette::ButtonText, QColor(0xe6e6e6));
    p.setColor(QPalette::PlaceholderText, QColor(0x9a9ca3));
    p.setColor(QPalette::Highlight, QColor(0x4f7ee8));
    p.setColor(QPalette::HighlightedText, QColor(0xffffff));
    p.setColor(QPalette::Mid, QColor(0x4a4b50));
    return p;
}

// With TESSARIN_SCREENSHOTS set to a folder, the renderings are kept there for a person to look at.
void keep(QWidget& widget, QString const& name)
{
    auto const folder = qEnvironmentVariable("TESSARIN_SCREENSHOTS");
    QPixmap const picture = widget.grab();
    EXPECT_FALSE(picture.isNull());
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        picture.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
}

class DialogWidget : public ::testing::Test {
protected:
    std::shared_ptr<DialogCalls> calls = std::make_shared<DialogCalls>();
};

TEST_F(DialogWidget, WideAndNarrowInLightAndDark)
{
    for (bool dark : { false, true }) {
        for (int width : { 860, 560 }) {
            UnifiedModelDialog dialog(twoKeys(calls));
            if (dark)
                dialog.setPalette(darkPalette());
            dialog.resize(width, 640);
            dialog.show();
            QApplication::processEvents();
            EXPECT_EQ(dialog.isWide(), width >= 700);
            keep(dialog, QStringLiteral("dialog-%1-%2").arg(dark ? "dark" : "light", width >= 700 ? "wide" : "narrow"));
            if (width >= 700) {
                // The rail: all providers, then one tile per key.
                auto const tiles = dialog.railTiles();
                ASSERT_EQ(tiles.size(), 3);
                EXPECT_EQ(tiles[2]->accessibleName(), "OpenRouter, Home · Sub");
                tiles[2]->click();
                QApplication::processEvents();
                keep(dialog, QStringLiteral("dialog-%1-scoped").arg(dark ? "dark" : "light"));
                EXPECT_TRUE(dialog.statusText().contains("Needs attention"));
            }
        }
    }
}

TEST_F(DialogWidget, KeyboardFromTheSearchFieldToASelection)
{
    UnifiedModelDialog dialog(twoKeys(calls));
    dialog.resize(860, 640);
    dialog.show();
    QApplication::processEvents();
    QTest::keyClicks(dialog.searchField(), "gpt-5-mini");
    EXPECT_EQ(dialog.state().query(), "gpt-5-mini");
    QTest::keyClick(dialog.searchField(), Qt::Key_Down);
    QTest::keyClick(dialog.listView(), Qt::Key_Down); // stays on the last, the only match
    QTest::keyClick(dialog.listView(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(calls->selects, QStringList({ "k1|gpt-5-mini" }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(DialogWidget, AFailingChoiceShowsItsErrorAndKeepsTheDialogOpen)
{
    calls->failWith = QStringLiteral("keyring locked");
    UnifiedModelDialog dialog(twoKeys(calls));
    dialog.resize(560, 640);
    dialog.show();
    QApplication::processEvents();
    dialog.state().toggleCustom();
    QTest::keyClicks(dialog.customField(), "my-model");
    QTest::keyClick(dialog.customField(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(calls->selects, QStringList({ "k1|my-model" }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.statusText().contains("Could not use that model: keyring locked"));
    keep(dialog, QStringLiteral("dialog-light-custom-error"));
}

TEST_F(DialogWidget, OneKeyAndTheCustomForm)
{
    auto inputs = twoKeys(calls);
    inputs.entries.resize(1);
    UnifiedModelDialog dialog(inputs);
    dialog.resize(560, 640);
    dialog.show();
    QApplication::processEvents();
    // The dropdown has no singular form; the rail's tile has.
    EXPECT_EQ(dialog.providerDropdown()->itemText(0), "All providers (1 keys)");
    EXPECT_EQ(dialog.state().allProvidersSubtitle(), "1 key");

    dialog.state().toggleCustom();
    QTest::keyClicks(dialog.customField(), "   ");
    EXPECT_FALSE(dialog.useButton()->isEnabled());
    QTest::keyClicks(dialog.customField(), "x");
    EXPECT_TRUE(dialog.useButton()->isEnabled());
}

TEST_F(DialogWidget, WithoutKeys)
{
    ModelDialogInputs none;
    none.title = QStringLiteral("Select model");
    none.onManageKeys = [calls = calls] { ++calls->manageKeys; };
    UnifiedModelDialog dialog(none);
    dialog.resize(860, 520);
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.statusText().contains("No provider keys"));
    keep(dialog, QStringLiteral("dialog-light-no-keys"));
}

} // namespace

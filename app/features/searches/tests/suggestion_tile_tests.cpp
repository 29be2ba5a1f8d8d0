#include "app/features/searches/highlighted_search_text.h"
#include "app/features/searches/regulation_suggestion_tile.h"
#include "app/shared/theme/theme_controller.h"

#include <QDir>
#include <QPalette>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::searches;

namespace {

SearchRegulations sample()
{
    SearchRegulations r;
    r.id = QStringLiteral("uu-11-2020");
    r.abbr = QStringLiteral("UU 11/2020");
    r.title = QStringLiteral("UU 11/2020 – Cipta Kerja");
    r.titleHighlight = QStringLiteral("UU 11/2020 – Cipta <mark>Kerja</mark>");
    r.description = QStringLiteral("Undang-undang tentang cipta kerja yang mengubah berbagai ketentuan perizinan "
                                   "berusaha, ketenagakerjaan, dan investasi di seluruh wilayah Indonesia.");
    r.descriptionHighlight = QStringLiteral("Undang-undang tentang cipta <mark>kerja</mark> yang mengubah berbagai "
                                            "ketentuan perizinan berusaha, ketenagakerjaan, dan investasi.");
    r.isValid = true;
    r.isChanged = true;
    return r;
}

// Pictures for a person to look at, written only when TESSARIN_PICTURES names a folder.
void keepPicture(QWidget& widget, QString const& name)
{
    QString const folder = qEnvironmentVariable("TESSARIN_PICTURES");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

TEST(SuggestionRowTexts, FollowTheRowRules)
{
    auto t = suggestionRowTexts(sample(), QStringLiteral("kerja"), true);
    EXPECT_EQ(t.abbrPlain, QStringLiteral("UU 11/2020"));
    EXPECT_EQ(t.abbrMarked, QStringLiteral("UU 11/2020"));
    EXPECT_EQ(t.titlePlain, QStringLiteral("Cipta Kerja"));
    EXPECT_EQ(t.titleMarked, QStringLiteral("UU 11/2020 – Cipta <mark>Kerja</mark>"));
    EXPECT_TRUE(t.descriptionMarked.contains(QStringLiteral("<mark>kerja</mark>")));

    SearchRegulations bare;
    bare.title = QStringLiteral("Aturan");
    bare.theme = QStringLiteral(" Pajak ");
    bare.entity = QStringLiteral("DPR");
    t = suggestionRowTexts(bare, QStringLiteral("a"), true);
    EXPECT_EQ(t.abbrPlain, QStringLiteral("Peraturan"));
    EXPECT_EQ(t.descriptionPlain, QStringLiteral("Pajak • DPR"));
    EXPECT_EQ(suggestionRowTexts(bare, QString(), false).descriptionPlain, QString());
}

TEST(ValidityText, NamesTheStatus)
{
    EXPECT_EQ(validityText(true, false), QStringLiteral("Berlaku"));
    EXPECT_EQ(validityText(true, true), QStringLiteral("Berlaku, Diubah"));
    EXPECT_EQ(validityText(false, true), QStringLiteral("Dicabut"));
}

TEST(HighlightedSearchText, DrawsTagsOtherThanMarkAsText)
{
    HighlightedSearchText text(QStringLiteral("x"), QStringLiteral("<img src=x> <mark>a</mark>"),
        theme::bodyMediumTextStyle(), QColor(Qt::yellow), 1);
    ASSERT_EQ(text.spans().size(), 2u);
    EXPECT_EQ(text.plainText(), QStringLiteral("<img src=x> a"));
    text.resize(40, text.heightForWidth(40));
    EXPECT_TRUE(text.isElided());
    text.resize(400, text.heightForWidth(400));
    EXPECT_FALSE(text.isElided());
}

TEST(RegulationSuggestionTile, RendersInBothThemesAndWidths)
{
    theme::ThemeController::instance().install();
    for (bool dark : { false, true }) {
        theme::ThemeController::instance().setDark(dark);
        for (int width : { 260, 640 }) {
            QWidget page;
            page.setAutoFillBackground(true);
            QPalette palette = page.palette();
            palette.setColor(QPalette::Window, theme::currentTheme().pageBackground);
            page.setPalette(palette);
            auto* list = new QVBoxLayout(&page);
            auto* full = new RegulationSuggestionTile(sample(), true, QStringLiteral("cipta kerja"), &page);
            SearchRegulations revoked = sample();
            revoked.isValid = false;
            revoked.abbr.clear();
            revoked.regType = QStringLiteral("Peraturan Pemerintah");
            revoked.titleHighlight.clear();
            auto* plain = new RegulationSuggestionTile(revoked, false, QStringLiteral("ci"), &page);
            list->addWidget(full);
            list->addWidget(plain);
            list->addWidget(new RegulationValidationIcon(true, true, &page));
            page.resize(width, page.heightForWidth(width) > 0 ? page.heightForWidth(width) : page.sizeHint().height());
            page.show();
            page.resize(width, page.sizeHint().height());
            ASSERT_NE(full->descriptionLine(), nullptr);
            EXPECT_EQ(plain->descriptionLine(), nullptr);
            EXPECT_EQ(plain->abbreviationLine()->plainText(), QStringLiteral("Peraturan Pemerintah"));
            EXPECT_EQ(full->findChild<ValidityDot*>()->accessibleName(), QStringLiteral("Berlaku, Diubah"));
            EXPECT_EQ(plain->findChild<ValidityDot*>()->accessibleName(), QStringLiteral("Dicabut"));
            keepPicture(page, QStringLiteral("suggestion_tile_%1_%2").arg(dark ? "dark" : "light").arg(width));
        }
    }
}

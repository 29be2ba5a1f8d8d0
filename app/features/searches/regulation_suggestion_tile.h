#pragma once

// The row that shows one regulation hit: a validity dot, the abbreviation line, the short
// title and, on result pages, a description line, then a chevron. The row itself takes no
// clicks; its container opens the regulation.

#include "app/features/searches/search_regulations.h"

#include <QWidget>

#include <optional>

namespace tessarin::searches {

class HighlightedSearchText;

// "Berlaku" or "Dicabut", with ", Diubah" for a regulation in force that was amended.
QString validityText(bool isValid, bool isChanged);

// The texts of a row, prepared without a widget so they can be checked and reused.
struct SuggestionRowTexts {
    QString abbrPlain;
    QString abbrMarked;
    QString titlePlain;
    QString titleMarked;
    QString descriptionPlain; // empty: no description line
    QString descriptionMarked;
};
SuggestionRowTexts suggestionRowTexts(SearchRegulations const& regulation, QString const& query, bool showDescription);

// The 8-pixel validity dot of a row: green in force, red otherwise, with a yellow dot
// overlapping on its left for an amended regulation in force.
class ValidityDot : public QWidget {
    Q_OBJECT
public:
    ValidityDot(bool isValid, bool isChanged, double diameter, double changedOffset, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isValid;
    bool m_isChanged;
    double m_diameter;
    double m_changedOffset;
};

class RegulationSuggestionTile : public QWidget {
    Q_OBJECT
public:
    RegulationSuggestionTile(
        SearchRegulations regulation, bool showDescription, QString query, QWidget* parent = nullptr);

    SearchRegulations const& regulation() const { return m_regulation; }
    HighlightedSearchText* abbreviationLine() const { return m_abbr; }
    HighlightedSearchText* titleLine() const { return m_title; }
    HighlightedSearchText* descriptionLine() const { return m_description; }

private:
    SearchRegulations m_regulation;
    HighlightedSearchText* m_abbr = nullptr;
    HighlightedSearchText* m_title = nullptr;
    HighlightedSearchText* m_description = nullptr;
};

// The small validity dot of regulation dialogs; nothing when both flags are absent.
class RegulationValidationIcon : public QWidget {
    Q_OBJECT
public:
    RegulationValidationIcon(std::optional<bool> isValid, std::optional<bool> isChanged, QWidget* parent = nullptr);
};

} // namespace tessarin::searches

#pragma once

// Preparing the texts of a regulation row: marking the query's words with "<mark>" and
// "</mark>", the short title without its leading abbreviation, the title line's marked text,
// and the spans a marked text is drawn from.

#include "app/features/searches/search_regulations.h"

#include <QString>

#include <vector>

namespace tessarin::searches {

// The text with every word of the query (two characters or more) wrapped in mark tags,
// longest word first, keeping the text's own case. A text that already holds "<mark>" is
// returned unchanged.
QString highlightMatches(QString const& text, QString const& query);

// The trimmed title without a leading abbreviation and the dash, colon, dot or slash run
// after it; the untrimmed title when nothing would be left.
QString shortTitleAfterAbbreviation(QString const& title, QString const& abbreviation);

// The short title of a hit, derived from its title and trimmed abbreviation.
QString titleOnlyFallback(SearchRegulations const& regulation);

// The marked text of the title line: the service's highlight when it is about the short
// title, else the short title with the query's words marked.
QString resolveTitleHighlight(QString const& highlight, QString const& query, QString const& shortTitle);

struct TextSpan {
    QString text;
    bool marked = false;
    friend bool operator==(TextSpan const&, TextSpan const&) = default;
};

// The spans of a marked source. Unbalanced tags never fail: a piece without a closing tag
// is plain, and text after a second closing tag in one piece is dropped.
std::vector<TextSpan> markedSpans(QString const& source);

// The plain text of a marked text.
QString stripMarkTags(QString text);

} // namespace tessarin::searches

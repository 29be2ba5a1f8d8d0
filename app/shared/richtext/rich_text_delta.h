#pragma once

// Notes are stored twice, as plain (often markdown) text and as a rich-text delta. These
// stateless helpers decode and check stored deltas, take the plain text out of a delta,
// choose the delta a note editor starts from, and turn plain or markdown text into a delta.
// None of them fails: bad input ends in none, "" or the plain-text delta.

#include "app/platform/values/json.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace tessarin::richtext {

using values::Json;

class RichTextDelta {
public:
    // The text without one final "\n".
    static QString normalizePlainText(QString const& text);
    // The normalised plain text of the document the operations build; "" when they build none.
    static QString plainTextOfDelta(Json const& ops);
    // The operations decoded from stored delta text when they form a document, else none.
    static std::optional<Json> decodeValid(std::optional<QString> const& text);
    // The stored delta when its text matches the note's plain text (or the plain text is
    // empty); otherwise the delta made from the plain text, which wins over a stale delta.
    static Json resolveInitialDelta(std::optional<QString> const& storedDelta, QString const& plainText);
    // Formatted operations when the text looks like markdown, the plain-text delta otherwise.
    static Json markdownToDelta(QString const& text);
    // Whether the text holds any markdown mark: headings, bullets, quotes, emphasis, code,
    // strike-through or links. Linear in the text's length.
    static bool looksLikeMarkdown(QStringView text);
    // Two operations per line (the line, when not empty, then "\n"); never merged.
    static Json plainTextToDelta(QString const& text);
    // Appends {"insert": "\n"} unless the last operation is text ending with a line break.
    static void _ensureTrailingNewline(Json& ops);
};

// The markdown conversion without the looks-like-markdown check and the fallbacks: the
// operations of the cmark-gfm tree of the text (may be empty).
Json markdownOps(QString const& text);

} // namespace tessarin::richtext

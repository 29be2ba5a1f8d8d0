#pragma once

// The document a rich-text delta describes, as far as notes need it: whether an operation
// list can be a document at all, and the document's plain text. A delta is a JSON array of
// operations; each is an object whose "insert" holds text or an embedded object, with
// optional "attributes". A document has at least one operation and only inserts.

#include "app/platform/values/json.h"

#include <QString>

#include <optional>

namespace tessarin::richtext {

using values::Json;

// Stands for an embedded object (a picture, a divider) in the plain text.
inline constexpr char16_t embedCharacter = u'\uFFFC';

class DeltaDocument {
public:
    // None when the list is empty, not a list, or holds anything but insert operations.
    static std::optional<DeltaDocument> fromOps(Json const& ops);

    // The text of every insert in order, embeds as U+FFFC, always ending with a line break.
    QString plainText() const { return m_plainText; }

private:
    QString m_plainText;
};

} // namespace tessarin::richtext

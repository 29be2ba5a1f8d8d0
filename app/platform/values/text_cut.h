#pragma once

// Cutting texts for display and for the model. Lengths count UTF-16 code units, as QString
// does; a cut never leaves half of a surrogate pair behind.

#include <QString>

namespace tessarin::values {

// The text when it has at most `limit` code units; else its first `limit` code units (one
// fewer when the last would split a surrogate pair) followed by "…".
QString cutText(QString const& text, qsizetype limit);

} // namespace tessarin::values

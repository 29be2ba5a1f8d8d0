#pragma once

// The harness's own reader of JSON text from providers and models. Servers that cut text by
// UTF-16 units send one half of a surrogate pair per delta ("\ud83d", then "\ude00"), which
// RFC 8259 allows; this reader can keep such a lone half, so that the halves join once the
// deltas are appended. Its errors say what was expected, with line and column.

#include "app/packages/agent_harness/conversation.h"

#include <QByteArrayView>
#include <QStringView>
#include <string>

namespace tessarin::agent_harness {

enum class LoneSurrogates {
    // A lone half becomes U+FFFD: the value is final and may be written out again.
    Replace,
    // A lone half is kept as its UTF-16 unit, held in the value's strings as a three-byte
    // sequence that jsonText turns back into the unit. Such values are read, never written.
    Keep,
};

// Nesting deeper than this is refused: endpoints and models are outside input.
inline constexpr int kMaxJsonDepth = 256;

// One JSON value (surrounding white space allowed); FormatError with line and column.
Json readJsonText(QStringView text, LoneSurrogates lone);
// Strict UTF-8 first, then as above.
Json readJsonText(QByteArrayView utf8, LoneSurrogates lone);

// The text of a JSON string value, lone surrogate halves (kept by LoneSurrogates::Keep)
// restored as UTF-16 units.
QString jsonText(std::string const& value);

// Lone surrogate halves in the strings of `value` (keys included) become U+FFFD, so that the
// value can be written out.
void replaceLoneSurrogates(Json& value);

// `text` with every lone surrogate half replaced by U+FFFD.
QString withoutLoneSurrogates(QStringView text);
bool hasLoneSurrogates(QStringView text);

} // namespace tessarin::agent_harness

#pragma once

// JSON in the App is nlohmann's ordered_json: key order is visible in files and to models.
// Outside input is parsed with a size and a nesting limit; texts convert to and from QString
// as UTF-8; QVariant trees (what platform channels carry) convert both ways.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <expected>

namespace tessarin::values {

using Json = nlohmann::ordered_json;

// The one nesting rule of the App: every value on the way from the outermost value to a
// member counts as a level, that member included. `[]` and `1` have one level, `[1]` and
// `[[]]` two; a text with more than maxDepth levels is refused.
struct JsonLimits {
    qsizetype maxBytes = 64 * 1024 * 1024;
    int maxDepth = 128;
};

// The parsed value, or a short description of why the text was refused.
std::expected<Json, QString> parseJson(QByteArrayView bytes, JsonLimits limits = {});

// Compact (indent < 0) or indented text; invalid UTF-8 inside strings becomes U+FFFD.
QByteArray dumpJson(Json const& value, int indent = -1);

inline Json jsonString(QString const& text) { return Json(text.toStdString()); }
// The text of a JSON string; empty for other kinds.
QString stringOf(Json const& value);

// null, bool, integer, double, string, list and map; other QVariant types become their
// string form when they have one, else null. Non-finite doubles become null (JSON has none).
Json fromVariant(QVariant const& value);
// Objects become QVariantMap (whose keys are sorted: use Json where order matters).
QVariant toVariant(Json const& value);

} // namespace tessarin::values

#pragma once

// JSON values carried inside models (download entries, petitioners, delta operations) are
// compared by content: objects by their keys and values whatever the key order, lists
// element by element, numbers by value whether they were read as integers or reals.

#include "app/platform/values/json.h"

#include <QString>

#include <cstddef>

namespace tessarin::models {

using values::Json;

bool jsonContentEqual(Json const& a, Json const& b);
// Consistent with jsonContentEqual: equal contents hash equally.
std::size_t jsonContentHash(Json const& value, std::size_t seed = 0);
// Compact JSON text.
QString jsonText(Json const& value);
// The kind name used in read errors ("text", "a number", ...).
QString jsonKindName(Json const& value);

} // namespace tessarin::models

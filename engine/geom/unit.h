#pragma once

#include "engine/base/json/json.h"

namespace vellomar::geom {

// The measurement units a user can choose for rulers and dialogs.
enum class Unit { Inches, Centimeters, Millimeters, Points, Picas };

inline constexpr auto unit_json = json::enumeration<Unit>("Unit", json::spelling(Unit::Inches, "inches"),
    json::spelling(Unit::Centimeters, "centimeters"), json::spelling(Unit::Millimeters, "millimeters"),
    json::spelling(Unit::Points, "points"), json::spelling(Unit::Picas, "picas"));
constexpr auto const& json_enum(Unit const*) { return unit_json; }

}

#pragma once
// The language and region that decide the defaults of new documents: the paper, the
// measurement unit and the decimal separator.

#include "engine/geom/paper.h"
#include "engine/geom/unit.h"

#include <optional>
#include <string>
#include <string_view>

namespace vellomar::geom::region {

enum class PaperChoice { A4, Letter };
enum class UnitsChoice { Centimeters, Inches };

struct Region {
    std::string language = "en"; // lower case
    std::string region = "US"; // upper-case letters or a three-digit area code; may be empty
    std::optional<PaperChoice> paper_override;
    std::optional<UnitsChoice> units_override;

    // Reads a BCP-47 tag ("zh-Hant-TW") or a POSIX locale name ("de_DE.UTF-8"); anything
    // that cannot be read gives the default region (en, US).
    static Region from_tag(std::string_view tag);

    PaperSize paper() const;
    Unit units() const;
    char decimal() const;

    friend bool operator==(Region const&, Region const&) = default;
};

}

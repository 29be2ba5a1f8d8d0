#include "engine/doc/styles/style_sheet.h"

namespace vellomar::doc {

// A new document has one paragraph style, the default "Normal", on which every paragraph
// without a style of its own rests.
StyleSheet StyleSheet::builtin()
{
    StyleSheet sheet;
    sheet.value = nlohmann::json::object();
    sheet.value["styles"] = nlohmann::json::array({ nlohmann::json {
        { "id", "Normal" },
        { "name", "Normal" },
        { "kind", "paragraph" },
        { "default", true },
    } });
    return sheet;
}

}

// The drawing records' JSON readers from arbitrary text.
//
// A record that reads from text reads the same from its value tree and its buffered
// content; what any writer makes of it reads back to the same record, and the byte
// counter agrees with the compact text. Cleaning never fails and gives values in range.
// Shape effects, text effects and text warps are read from the same text.

#include "engine/doc/drawing/effects_json.h"
#include "engine/doc/drawing/fill_json.h"
#include "engine/doc/drawing/text_effects_json.h"
#include "engine/doc/drawing/text_fill_json.h"
#include "engine/doc/drawing/text_warp_json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace vellomar;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "drawing json fuzz: %s\n", what);
        std::abort();
    }
}

bool in_range(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

template <class T> std::optional<T> round_trip(std::string_view text)
{
    auto const value = json::from_text<T>(text);
    if (!value) {
        require(!value.error().message().empty(), "an error without text");
        return std::nullopt;
    }
    auto const tree = json::parse_tree(text);
    auto const content = json::parse_content(text);
    require(tree && content, "a record was read from text that is not JSON");
    // A value tree keeps one member per key, so only text without repeated keys compares.
    if (auto const via_content = json::from_content<T>(*content))
        require(*via_content == *value, "the buffered content reads differently");
    else
        require(false, "the buffered content of a record does not read");

    auto const compact = json::to_compact(*value);
    require(json::count(*value) == compact.size(), "the byte counter disagrees with the text");
    auto const again = json::from_text<T>(compact);
    require(again && *again == *value, "a record changed through its compact text");
    auto const pretty = json::from_text<T>(json::to_pretty(*value));
    require(pretty && *pretty == *value, "a record changed through its pretty text");
    auto const via_tree = json::from_tree<T>(json::to_tree(*value));
    require(via_tree && *via_tree == *value, "a record changed through its value tree");
    return *value;
}

void check_stops(std::vector<doc::GradStop> const& stops)
{
    require(stops.size() <= doc::kMaxGradStops, "more than ten stops after cleaning");
    for (size_t i = 0; i < stops.size(); ++i) {
        require(in_range(stops[i].pos, 0, 100) && in_range(stops[i].transparency, 0, 100), "a stop out of range");
        require(i == 0 || stops[i - 1].pos <= stops[i].pos, "stops out of order");
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    if (auto const fill = round_trip<doc::Fill>(text)) {
        (void)fill->main_color();
        if (auto const clean = fill->sanitized()) {
            if (auto const* solid = clean->as_solid()) {
                require(in_range(solid->transparency, 0, 100), "a solid transparency out of range");
            } else {
                auto const& g = *clean->as_gradient();
                require(g.stops.size() >= 2, "a cleaned gradient with fewer than two stops");
                check_stops(g.stops);
                if (auto const* linear = std::get_if<doc::LinearGradient>(&g.kind))
                    require(in_range(linear->angle, 0, 359.99997f), "an angle out of range");
            }
        }
    }
    if (auto const fill = round_trip<doc::TextFill>(text)) {
        (void)fill->main_color();
        if (auto const clean = fill->sanitized(); clean)
            if (auto const* g = std::get_if<doc::TextFill::Gradient>(&*clean)) {
                check_stops(g->stops);
                require(in_range(g->angle, 0, 359.99997f), "a text angle out of range");
            }
    }
    (void)round_trip<doc::Gradient>(text);
    (void)round_trip<doc::GradStop>(text);

    if (auto const fx = round_trip<doc::ShapeEffects>(text)) {
        auto const clean = fx->sanitized();
        if (clean.shadow)
            require(in_range(clean.shadow->angle, 0, 359.99997f) && in_range(clean.shadow->distance, 0, 200),
                "a shadow out of range");
        require(!clean.glow || in_range(clean.glow->size, 0.0001f, 150), "a glow out of range");
        require(!clean.soft_edge || in_range(*clean.soft_edge, 0.0001f, 100), "a soft edge out of range");
        for (float side : fx->extent())
            require(in_range(side, 0, 1000), "an extent out of range");
        (void)fx->shadow.value_or(doc::Shadow {}).offset();
    }
    if (auto const fx = round_trip<doc::TextEffects>(text)) {
        auto const clean = fx->sanitized();
        require(clean.is_empty() || !fx->is_empty(), "sanitizing added a member");
        if (clean.outline)
            require(in_range(clean.outline->width, 0, 20), "an outline width out of range");
        doc::TextEffects same = *fx;
        same.overlay(doc::TextEffects {});
        require(same == *fx, "laying empty effects over others changed them");
        doc::TextEffects onto;
        onto.overlay(*fx);
        require(onto == *fx, "effects laid over empty ones differ from themselves");
    }
    if (auto const warp = round_trip<doc::TextWarp>(text))
        if (auto const clean = warp->sanitized()) {
            require(clean->adj.size() <= doc::TextWarp::kMaxAdjust, "more than eight adjust values");
            require(clean->sanitized() == clean, "a cleaned warp changed when cleaned again");
        }
    (void)round_trip<doc::Shadow>(text);
    (void)round_trip<doc::Glow>(text);
    (void)round_trip<doc::TextOutline>(text);
    (void)round_trip<doc::Reflection>(text);
    return 0;
}

#pragma once
// JSON forms of the colours. Rgb is written as [r, g, b] and read from that array or from
// the text forms "RRGGBB" and "#RRGGBB"; TextColor is written as "Auto" or {"Rgb": ...}
// and read from those or from any text TextColor::parse accepts.

#include "engine/base/json/json.h"
#include "engine/doc/props/color.h"

namespace vellomar::doc {

// Colours given as a list in command parameters: the elements that are texts Rgb::parse
// accepts, in order, at most `limit` of them; other elements are passed over.
std::vector<Rgb> colors_from_param(json::Tree const& list, size_t limit);

}

namespace vellomar::json {

template <> struct Codec<doc::Rgb> {
    static Result<void> read(Source& in, doc::Rgb& out, Hints = {});
    template <class Out> static void write(Out& w, doc::Rgb const& c)
    {
        w.begin_array();
        w.u64(c.r);
        w.u64(c.g);
        w.u64(c.b);
        w.end_array();
    }
};

template <> struct Codec<doc::TextColor> {
    static Result<void> read(Source& in, doc::TextColor& out, Hints = {});
    template <class Out> static void write(Out& w, doc::TextColor const& c)
    {
        if (c.is_auto()) {
            w.string("Auto");
            return;
        }
        w.begin_object();
        w.key("Rgb");
        Codec<doc::Rgb>::write(w, c.rgb);
        w.end_object();
    }
};

}

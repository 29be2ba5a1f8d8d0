#pragma once
// JSON form of line dashes: a preset is its name ("longDashDot"); custom stops are
// {"custom": [[dash, gap], ...]}, also when there are none. A preset is also read from
// {"name": null} or {"name": {}}; names are compared exactly.

#include "engine/base/json/json.h"
#include "engine/doc/drawing/line_dash.h"

namespace vellomar::json {

template <> struct Codec<doc::LineDash> {
    static Result<void> read(Source& in, doc::LineDash& out, Hints = {});
    template <class Out> static void write(Out& w, doc::LineDash const& dash)
    {
        if (auto const* preset = dash.preset())
            return w.string(doc::spelling(*preset));
        w.begin_object();
        w.key("custom");
        Codec<std::vector<doc::DashStop>>::write(w, *dash.stops());
        w.end_object();
    }
};

}

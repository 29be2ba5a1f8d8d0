// Content controls: the byte count of 100,000 controls whose drop-down lists have ten
// entries each, as the document core measures blocks that hold them. The count must equal
// the compact text's length, which is checked once before timing.

#include "engine/doc/controls/control_wrap.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace vellomar;

std::vector<doc::ContentControl> const& controls()
{
    static std::vector<doc::ContentControl> const list = [] {
        std::vector<doc::ContentControl> out;
        out.reserve(100000);
        for (int i = 0; i < 100000; ++i) {
            doc::ControlKind::DropDown list;
            for (int k = 0; k < 10; ++k)
                list.items.push_back({ "Choice " + std::to_string(k), "value-" + std::to_string(k) });
            list.last_value = "value-3";
            doc::ContentControl c(std::move(list));
            c.id = 1000 + i;
            c.tag = "field-" + std::to_string(i);
            c.title = "Status";
            c.showing_placeholder = i % 2 == 0;
            out.push_back(std::move(c));
        }
        return out;
    }();
    return list;
}

void BM_CountDropDownControls(benchmark::State& state)
{
    auto const& list = controls();
    std::string compact;
    json::StringSink text(compact);
    json::Writer to_text(text);
    for (auto const& c : list)
        json::write(to_text, c);
    for (auto _ : state) {
        json::Counter count;
        for (auto const& c : list)
            json::write(count, c);
        if (count.total() != compact.size()) {
            state.SkipWithError("the count differs from the compact length");
            break;
        }
        benchmark::DoNotOptimize(count.total());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(list.size()));
}
BENCHMARK(BM_CountDropDownControls)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();

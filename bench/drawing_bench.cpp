// What the painter asks of the drawing records for every shape it draws: the cleaned fill
// (a gradient of twelve unsorted stops, the most a file gives before cleaning), the reach
// of the shape's effects, and the bands of a blurred shadow. What the ink eraser and the
// connector commands ask on every pointer move and edit: the distance to the largest
// drawing kept, the stroke under the pointer among 200 strokes of 500 points, and the
// rerouting of a canvas of 1,000 shapes and connectors.

#include "engine/doc/drawing/connector.h"
#include "engine/doc/drawing/effects.h"
#include "engine/doc/drawing/fill.h"
#include "engine/doc/drawing/freeform.h"

#include <cmath>

#include <benchmark/benchmark.h>

namespace {

using namespace vellomar;

void FillSanitizedTwelveStops(benchmark::State& state)
{
    doc::Gradient g;
    for (int i = 0; i < 12; ++i)
        g.stops.push_back({ float((i * 37) % 100), doc::Rgb { uint8_t(i), 0, 0 }, float(i) });
    g.kind = doc::LinearGradient { -30, false };
    auto const fill = doc::Fill::gradient(std::move(g));
    for (auto _ : state)
        benchmark::DoNotOptimize(fill.sanitized());
}
BENCHMARK(FillSanitizedTwelveStops);

void EffectsExtent(benchmark::State& state)
{
    doc::ShapeEffects fx;
    fx.shadow = doc::Shadow {};
    fx.glow = doc::Glow {};
    fx.soft_edge = 4;
    for (auto _ : state)
        benchmark::DoNotOptimize(fx.extent());
}
BENCHMARK(EffectsExtent);

void BandsOfABlurredShadow(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(doc::bands(-20, 0, 0.4f));
}
BENCHMARK(BandsOfABlurredShadow);

// A wavy path of `points` points across a box.
doc::FreePath wave(size_t points, float phase)
{
    doc::FreePath path;
    for (size_t i = 0; i < points; ++i)
        path.pts.push_back({ float(i) * 0.2f, 50 + 40 * std::sin(float(i) * 0.05f + phase) });
    return path;
}

void FreeformDistanceMaximal(benchmark::State& state)
{
    doc::Freeform d;
    d.w = 1000;
    d.h = 100;
    for (size_t p = 0; p < doc::Freeform::kMaxPaths; ++p)
        d.paths.push_back(wave(doc::Freeform::kMaxPoints, float(p)));
    for (auto _ : state)
        benchmark::DoNotOptimize(d.distance(0, 0, 500, 300, 250, 400));
}
BENCHMARK(FreeformDistanceMaximal)->Unit(benchmark::kMillisecond);

void EraserOver200Strokes(benchmark::State& state)
{
    std::vector<doc::Freeform> strokes;
    for (int s = 0; s < 200; ++s) {
        auto stroke = doc::Freeform::ink_stroke(doc::InkTool::Pen, wave(500, float(s)).pts, 100, 100);
        strokes.push_back(std::move(stroke));
    }
    float px = 0;
    for (auto _ : state) {
        // One pointer move: the first stroke within reach of the pointer.
        px = px > 400 ? 0 : px + 1.5f;
        for (size_t s = 0; s < strokes.size(); ++s) {
            auto const d = strokes[s].distance(float(s % 20) * 20, float(s / 20) * 30, 100, 100, px, 120);
            if (d && *d <= 4.5f) {
                benchmark::DoNotOptimize(s);
                break;
            }
        }
    }
}
BENCHMARK(EraserOver200Strokes)->Unit(benchmark::kMicrosecond);

// A canvas whose shapes and connectors alternate, each connector joining its neighbours.
class Canvas final : public doc::ConnectorGroup {
public:
    explicit Canvas(size_t children)
    {
        for (size_t i = 0; i < children; ++i) {
            Child c;
            bool const connector = i % 2 == 1;
            c.shape = { float(i % 40) * 30, float(i / 40) * 30,
                connector ? doc::ShapeKind::ElbowConnector : doc::ShapeKind::Rectangle, 20, 20,
                connector ? 30.0f : 0.0f, false, false, nullptr };
            if (connector) {
                c.extra.start = doc::ConnEnd { uint32_t(i), 3 };
                c.extra.end = doc::ConnEnd { uint32_t(i + 2), 1 };
            } else {
                c.extra.id = uint32_t(i + 1);
            }
            m_children.push_back(c);
        }
    }
    bool is_group() const override { return true; }
    float w() const override { return 1200; }
    float h() const override { return 800; }
    float ch_w() const override { return 1200; }
    float ch_h() const override { return 800; }
    size_t child_count() const override { return m_children.size(); }
    std::optional<Shape> shape(size_t i) const override
    {
        Shape s = m_children[i].shape;
        s.extra = &m_children[i].extra;
        return s;
    }
    void place_connector(size_t i, doc::Frame const& f) override
    {
        auto& s = m_children[i].shape;
        s = { f.x, f.y, s.kind, f.w, f.h, 0, f.flip_h, f.flip_v, nullptr };
    }

private:
    struct Child {
        Shape shape;
        doc::ShapeExtra extra;
    };
    std::vector<Child> m_children;
};

void RerouteCanvasOf1000(benchmark::State& state)
{
    Canvas const fresh(1000);
    for (auto _ : state) {
        state.PauseTiming();
        Canvas canvas = fresh;
        state.ResumeTiming();
        benchmark::DoNotOptimize(doc::reroute_group(canvas));
    }
}
BENCHMARK(RerouteCanvasOf1000)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();

// The regulation tools' text work on large inputs: a snippet cut from 1 MB of section text
// (a match near the end, and no match at all, which tries every search term), and the detail
// text of a regulation with a long change history.

#include "app/features/agent/tools/regulation_api_service.h"
#include "app/features/agent/tools/regulation_sections.h"

#include <benchmark/benchmark.h>

using namespace tessarin;
using namespace tessarin::agent_tools;

namespace {

QString sectionText()
{
    QString text;
    text.reserve(1 << 20);
    while (text.size() < (1 << 20) - 64)
        text += QStringLiteral("Setiap  pegawai\tberhak atas cuti tahunan sebagaimana diatur dalam Pasal 5.\n");
    return text + QStringLiteral(" ketentuan peralihan");
}

void snippetNearTheEnd(benchmark::State& state)
{
    QString const text = sectionText();
    for (auto _ : state)
        benchmark::DoNotOptimize(snippet(text, QStringLiteral("Ketentuan Peralihan")));
}
BENCHMARK(snippetNearTheEnd)->Unit(benchmark::kMicrosecond);

void snippetWithoutAMatch(benchmark::State& state)
{
    QString const text = sectionText();
    for (auto _ : state)
        benchmark::DoNotOptimize(snippet(text, QStringLiteral("hak cipta atas karya musik")));
}
BENCHMARK(snippetWithoutAMatch)->Unit(benchmark::kMicrosecond);

void detailWithLongHistory(benchmark::State& state)
{
    values::Json payload { { "regulation", values::Json { { "id", "r1" }, { "title", "UU" } } } };
    values::Json history = values::Json::array();
    for (int i = 0; i < 5000; ++i)
        history.push_back(values::Json { { "affected_type", "Mengubah" }, { "description", std::string(800, 'd') } });
    payload["affected_status"] = history;
    RegulationApiService const service(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.formatDetailPayload(payload));
}
BENCHMARK(detailWithLongHistory)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

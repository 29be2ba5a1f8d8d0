// The model catalog: parsing a 2 MB model list of 500 models with prices and reasoning data,
// and refreshing ten keys at once whose every answer takes 50 ms
// on ten loopback servers (the wall time should stay close to one answer's, not ten).

#include "app/features/models/catalog_cache.h"
#include "app/platform/async/wait.h"
#include "tests/support/test_server.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace tessarin;
using namespace tessarin::models;

namespace {

std::string bigModelList()
{
    std::string body = R"({"data":[)";
    // About 4 KB per model: long descriptions as real lists carry them.
    std::string const description(3800, 'd');
    for (int i = 0; i < 500; ++i) {
        if (i)
            body += ',';
        body += R"({"id":"vendor/model-)" + std::to_string(i) + R"(","name":"Model )" + std::to_string(i)
            + R"(","description":")" + description + R"(","context_length":)" + std::to_string(8192 + i)
            + R"(,"pricing":{"prompt":"0.0000)" + std::to_string(i % 10) + R"(","completion":"0.00002"},)"
            + R"("supported_parameters":["tools","reasoning","reasoning_effort"],)"
            + R"("architecture":{"input_modalities":["text","image"]},"top_provider":{"max_completion_tokens":4096}})";
    }
    return body + "]}";
}

void BM_ParseModelList(benchmark::State& state)
{
    QByteArray const body = QByteArray::fromStdString(bigModelList());
    for (auto _ : state) {
        auto result = ModelCatalogService::parseBody(body);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(BM_ParseModelList)->Unit(benchmark::kMillisecond);

void BM_RefreshTenKeys(benchmark::State& state)
{
    // One server per key, as keys point at different providers (Qt opens at most six
    // connections to one host at a time).
    std::vector<std::unique_ptr<test_support::TestServer>> servers;
    std::vector<ByokKeyEntry> entries;
    for (int i = 0; i < 10; ++i) {
        auto server = std::make_unique<test_support::TestServer>();
        server->route("GET", "/v1/models",
            test_support::Response::json(200, R"({"data":[{"id":"a"},{"id":"b"}]})")
                .delay_headers(std::chrono::milliseconds(50)));
        server->start();
        ByokKeyEntry entry;
        entry.id = QString::number(i);
        entry.baseUrl = QString::fromStdString(server->url("/v1"));
        entry.provider = QStringLiteral("custom");
        entries.push_back(entry);
        servers.push_back(std::move(server));
    }
    auto service = std::make_shared<ModelCatalogService>(std::make_shared<QtCatalogHttpClient>());
    for (auto _ : state) {
        auto cache = std::make_shared<CatalogCache>(
            service, [](QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("k"); });
        async::waitForTask(cache->refresh(entries));
    }
}
BENCHMARK(BM_RefreshTenKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("agent.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The notifications service against the fake records backend on loopback: loading 50 pages
// of 20 one after another, and a burst of 100 realtime events for the user's own records,
// each of which reloads the first page silently.

#include "app/features/account/notifications_list.h"
#include "app/platform/config/outside_addresses.h"
#include "app/shared/records/records_providers.h"
#include "app/shared/records/tools/fake-backend/backend/fake_backend.h"

#include <QCoreApplication>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace tessarin;
using values::Json;

namespace {

class MemoryStorage : public records::SessionStorage {
public:
    QCoro::Task<std::optional<QString>> read() override { co_return std::nullopt; }
    QCoro::Task<> write(QString) override { co_return; }
};

struct Backend {
    std::unique_ptr<fake_backend::FakeBackend> fake;
    test_support::TestServer server;

    explicit Backend(int notifications)
    {
        Json list = Json::array();
        for (int i = 0; i < notifications; ++i) {
            char created[40];
            std::snprintf(
                created, sizeof created, "2024-01-01 %02d:%02d:%02d.000Z", i / 3600 % 24, i / 60 % 60, i % 60);
            list.push_back({ { "id", "n" + std::to_string(i) }, { "user", "u1" }, { "title", "Notification" },
                { "body", "A regulation you follow changed." }, { "is_read", false }, { "created", created } });
        }
        Json seed { { "users",
                        Json::array({ { { "id", "u1" }, { "email", "a@b.c" }, { "password", "pw12345678" } } }) },
            { "collections", { { "notifications", list } } }, { "owners", { { "notifications", "user" } } } };
        fake = std::move(*fake_backend::FakeBackend::create(seed));
        fake->install(server);
        server.start();
        auto addresses = config::outsideAddresses();
        addresses.recordsBackendUrl = QUrl(QString::fromStdString(server.origin()));
        config::setOutsideAddresses(addresses);
    }
};

template <typename T> T wait(QCoro::Task<T> task) { return QCoro::waitFor(std::move(task)); }

std::unique_ptr<state::ProviderContainer> signedInContainer()
{
    auto container = std::make_unique<state::ProviderContainer>(
        std::vector<state::Override> { state::overrideWithValue(records::recordsSessionStorageProvider,
            std::shared_ptr<records::SessionStorage>(std::make_shared<MemoryStorage>())) });
    auto client = wait(container->readFuture(records::pocketBaseProvider));
    wait(client->authWithPassword(QStringLiteral("a@b.c"), QStringLiteral("pw12345678")));
    return container;
}

void loadFiftyPages(benchmark::State& state)
{
    Backend backend(1000);
    for (auto _ : state) {
        auto container = signedInContainer();
        auto watch = container->listen(account::notificationsListProvider, [](auto const*, auto const&) {});
        wait(container->readFuture(account::notificationsListProvider));
        auto& list = container->notifier(account::notificationsListProvider);
        for (int page = 2; page <= 50; ++page)
            wait(list.loadNextPage());
        benchmark::DoNotOptimize(container->read(account::notificationsListProvider).valueOrNull()->items.size());
    }
}
BENCHMARK(loadFiftyPages)->Unit(benchmark::kMillisecond);

void realtimeBurst(benchmark::State& state)
{
    Backend backend(100);
    auto container = signedInContainer();
    auto watch = container->listen(account::notificationsListProvider, [](auto const*, auto const&) {});
    wait(container->readFuture(account::notificationsListProvider));
    auto pageReads = [&] {
        int count = 0;
        for (auto const& r : backend.server.requests())
            count += r.method == "GET" && r.path == "/api/collections/notifications/records"
                && r.query.find("perPage=20") != std::string::npos;
        return count;
    };
    // The listener is in place once the backend holds the topic.
    QTest::qWait(300);
    auto writer = std::make_shared<records::AuthStore>(std::make_shared<MemoryStorage>());
    records::RecordsClient other(QUrl(QString::fromStdString(backend.server.origin())), writer);
    wait(other.authWithPassword(QStringLiteral("a@b.c"), QStringLiteral("pw12345678")));
    for (auto _ : state) {
        int before = pageReads();
        for (int i = 0; i < 100; ++i)
            wait(other.update(
                QStringLiteral("notifications"), QStringLiteral("n%1").arg(i), Json { { "is_read", true } }));
        if (!QTest::qWaitFor([&] { return pageReads() >= before + 100; }, 30'000))
            state.SkipWithError("the refreshes did not all arrive");
    }
}
BENCHMARK(realtimeBurst)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

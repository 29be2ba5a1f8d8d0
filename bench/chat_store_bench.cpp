// The chat store at its retention limits: reloading one chat (its rows turned into turns with
// their tool calls decoded) out of 30 chats of 200 messages whose answers carry 10 KB of tool
// JSON each (target: under 20 ms), and storing one more answer in a full chat, with the
// per-chat cap that follows it.

#include "app/features/agent/data/chat_encodings.h"
#include "app/features/agent/data/chat_repository.h"
#include "app/platform/async/wait.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tessarin;
using namespace tessarin::agent::data;
using namespace tessarin::agent::model;

namespace {

// About 10 KB of stored tool JSON: five calls with 2 KB of arguments each.
QString toolJsonOfTenKilobytes()
{
    std::vector<AgentToolActivity> tools;
    for (int i = 0; i < 5; ++i) {
        AgentToolActivity tool;
        tool.tool = QStringLiteral("read");
        tool.callId = QStringLiteral("call_%1").arg(i);
        tool.args = QStringLiteral("notes.md");
        tool.argsFull = QString(1000, u'a');
        tool.resultPreview = QStringLiteral("ok");
        tool.resultFull = QString(1000, u'r');
        tool.ok = true;
        tool.status = AgentToolStatus::completed;
        tools.push_back(tool);
    }
    return encodeTools(tools);
}

class FullStore {
public:
    FullStore()
        : database(std::make_shared<storage::AppDatabase>(dir.filePath(QStringLiteral("bench.sqlite"))))
        , repository(database, nullptr)
    {
        QString const tools = toolJsonOfTenKilobytes();
        auto fill = [tools](storage::Connection& db) {
            return db.transaction([&]() -> storage::DbResult<void> {
                for (int c = 0; c < 30; ++c) {
                    QString const chat = QStringLiteral("chat_%1").arg(c);
                    TRY(db.execute(QStringLiteral("INSERT INTO chat_sessions (id, scope_id, user_id, updated_at) "
                                                  "VALUES (?, 'global', 'u', ?)"),
                        { chat, qint64(c) }));
                    for (int m = 0; m < 200; ++m) {
                        storage::ChatMessagesCompanion row;
                        bool const user = m % 2 == 0;
                        row.set(&storage::ChatMessage::id, chat + QStringLiteral("_m%1").arg(m))
                            .set(&storage::ChatMessage::sessionId, chat)
                            .set(&storage::ChatMessage::role,
                                user ? QStringLiteral("user") : QStringLiteral("assistant"))
                            .set(&storage::ChatMessage::body, QStringLiteral("A message of moderate length."))
                            .set(&storage::ChatMessage::toolJson, user ? QStringLiteral("[]") : tools);
                        TRY(storage::insertRow(db, row));
                    }
                }
                return {};
            });
        };
        auto filled = async::waitForTask(database->run(std::move(fill)));
        if (!filled)
            qFatal("%s", qPrintable(filled.error().message));
    }
    ~FullStore() { (void)async::waitForTask(database->close()); }

    QTemporaryDir dir;
    std::shared_ptr<storage::AppDatabase> database;
    ChatRepository repository;
};

void BM_ReloadOneChat(benchmark::State& state)
{
    FullStore store;
    std::size_t tools = 0;
    for (auto _ : state) {
        auto const turns = turnsFor(async::waitForTask(store.repository.messagesFor(QStringLiteral("chat_7"))));
        tools = 0;
        for (auto const& turn : turns)
            tools += turn.toolActivity.size();
        benchmark::DoNotOptimize(tools);
    }
    state.counters["tools"] = double(tools);
}
BENCHMARK(BM_ReloadOneChat)->Unit(benchmark::kMillisecond);

void BM_AppendAnswerWithRetention(benchmark::State& state)
{
    FullStore store;
    int n = 0;
    for (auto _ : state) {
        QString const id = QStringLiteral("extra_%1").arg(n++);
        benchmark::DoNotOptimize(async::waitForTask(
            store.repository.appendAssistantMessage(id, QStringLiteral("chat_3"), QStringLiteral("done"), id)));
    }
}
BENCHMARK(BM_AppendAnswerWithRetention)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

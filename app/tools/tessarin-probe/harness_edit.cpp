// tessarin-probe harness lock-demo: the write tool's per-file ordering seen from outside.
// Every PATH gets one write, all issued at once in one process; the writes report in the
// order they complete.

#include "family.h"
#include "harness_family.h"

#include "app/packages/agent_harness/env/local_file_system.h"
#include "app/packages/agent_harness/file_tools/edit_tool.h"

#include <QDir>

namespace tessarin::probe {

namespace harness = agent_harness;

namespace {

    QCoro::Task<void> writeAndReport(harness::AgentToolPtr tool, int index, QString path, std::vector<QString>* done)
    {
        harness::Json args { { "path", path.toStdString() },
            { "content", QStringLiteral("write %1\n").arg(index).toStdString() } };
        auto running = tool->execute(std::move(args), {}, std::nullopt);
        auto outcome = co_await running;
        done->push_back(
            QStringLiteral("%1 %2 %3")
                .arg(index)
                .arg(path, outcome ? QStringLiteral("ok") : QStringLiteral("error: ") + outcome.error().text()));
    }

} // namespace

int runLockDemo(QString const& cwd, QStringList const& paths)
{
    if (paths.isEmpty())
        return usageOf("harness");
    auto const tool = harness::writeFileTool(harness::LocalExecutionEnv::create(cwd));
    std::vector<QString> done;
    std::vector<QCoro::Task<void>> writes;
    for (int i = 0; i < paths.size(); ++i)
        writes.push_back(writeAndReport(tool, i + 1, paths[i], &done));
    for (auto& write : writes)
        QCoro::waitFor(write);
    for (QString const& line : done)
        printLine(line);
    return 0;
}

} // namespace tessarin::probe

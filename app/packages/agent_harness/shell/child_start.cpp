#include "app/packages/agent_harness/shell/child_start.h"

#include "app/packages/agent_harness/shell/local_shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessarin::agent_harness {

namespace {

    QString const fallbackPath = QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin");

} // namespace

ChildCommand childCommand(QString const& command, std::optional<QString> const& scriptPath, bool ownProcessGroup)
{
    QStringList shell { QStringLiteral("sh"), QStringLiteral("-c") };
    if (scriptPath)
        shell << QStringLiteral(". \"$1\"") << QStringLiteral("sh") << *scriptPath;
    else
        shell << command;
    if (!ownProcessGroup)
        return { shell.takeFirst(), shell };
    return { QStringLiteral("setsid"), shell };
}

QProcessEnvironment shellEnvironment(QProcessEnvironment env, std::optional<BashGuardProvision> const& guard)
{
    env.insert(QStringLiteral("GIT_TERMINAL_PROMPT"), QStringLiteral("0"));
    env.insert(QStringLiteral("GIT_ASKPASS"), QStringLiteral("echo"));
    QString path = env.value(QStringLiteral("PATH"));
    if (path.isEmpty())
        path = fallbackPath;
    QStringList folders = path.split(u':');
    for (QString const& folder : { QStringLiteral("/opt/homebrew/bin"), QStringLiteral("/usr/local/bin") }) {
        if (!folders.contains(folder) && QFileInfo(folder).isDir())
            folders << folder;
    }
    path = folders.join(u':');
    if (guard) {
        QMap<QString, QString> overlay = guard->environmentOverlay();
        std::optional<QString> const shimDir = overlay.contains(QStringLiteral("ZEPH_GUARD_SHIM_DIR"))
            ? std::optional(overlay.take(QStringLiteral("ZEPH_GUARD_SHIM_DIR")))
            : std::nullopt;
        for (auto it = overlay.begin(); it != overlay.end(); ++it)
            env.insert(it.key(), it.value());
        if (shimDir)
            path = *shimDir + u':' + path;
    }
    env.insert(QStringLiteral("PATH"), path);
    return env;
}

std::shared_ptr<QTemporaryDir> writeGuardedScript(QString const& command)
{
    // Qt answers an empty path when the temporary folder does not exist; the script would
    // then land in the root folder.
    QString const temp = QDir::tempPath();
    if (temp.isEmpty())
        return nullptr;
    auto dir = std::make_shared<QTemporaryDir>(temp + QStringLiteral("/zeph_sh_cmd_XXXXXX"));
    if (!dir->isValid())
        return nullptr;
    QFile file(dir->filePath(QStringLiteral("cmd.sh")));
    QByteArray const bytes = (bashGuardPrelude() + u'\n' + command + u'\n').toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return nullptr;
    return dir;
}

int childExitCode(QProcess const& process)
{
    if (process.exitStatus() == QProcess::CrashExit)
        return 128 + process.exitCode();
    return process.exitCode();
}

void feedStdin(QProcess& process, std::optional<QString> const& text)
{
    if (text)
        process.write(text->toUtf8());
    process.closeWriteChannel();
}

Result<StartedChild, ExecutionError> startGuardedChild(QString const& command, QString const& cwd, bool ownProcessGroup)
{
    std::optional<BashGuardProvision> const& guard = LocalShell::bashGuard();
    std::shared_ptr<QTemporaryDir> scriptDir = writeGuardedScript(command);
    std::optional<QString> const scriptPath
        = scriptDir ? std::optional(scriptDir->filePath(QStringLiteral("cmd.sh"))) : std::nullopt;
    ChildCommand const child = childCommand(command, scriptPath, ownProcessGroup);

    auto process = std::make_unique<QProcess>();
    process->setProgram(child.program);
    process->setArguments(child.arguments);
    process->setWorkingDirectory(cwd);
    process->setProcessEnvironment(shellEnvironment(QProcessEnvironment::systemEnvironment(), guard));
    // QProcess would run a program from the working folder before PATH; the child's tools
    // are always found on PATH.
    QString const executable = QStandardPaths::findExecutable(child.program);
    if (!executable.isEmpty())
        process->setProgram(executable);
    if (!QFileInfo(cwd).isDir()) {
        return std::unexpected(ExecutionError { ExecutionErrorCode::spawnError,
            QStringLiteral("The working folder does not exist: ") + cwd, QStringLiteral("chdir failed"), {}, {} });
    }
    process->start(QIODevice::ReadWrite);
    if (!process->waitForStarted(-1)) {
        QString const error = process->errorString();
        return std::unexpected(ExecutionError { ExecutionErrorCode::spawnError, error, error, {}, {} });
    }
    qint64 const pid = process->processId();
    return StartedChild { std::move(process), std::move(scriptDir), pid };
}

} // namespace tessarin::agent_harness

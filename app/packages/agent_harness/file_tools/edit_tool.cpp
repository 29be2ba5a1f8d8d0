#include "app/packages/agent_harness/file_tools/edit_tool.h"

#include "app/packages/agent_harness/file_tools/path_lock.h"
#include "app/packages/agent_harness/file_tools/tool_args.h"
#include "app/packages/agent_harness/file_tools/tool_set.h"
#include "app/packages/agent_harness/hashline/patcher.h"
#include "app/packages/agent_harness/hashline/tokenizer.h"

namespace tessarin::agent_harness {

namespace {

    QString const exampleSentence = QStringLiteral(
        "Example: edit(path: \"file.txt\", oldText: \"exact text\", newText: \"replacement\") OR edit(patch: "
        "\"[file.txt#A1B2]\\nSWAP 3.=5:\\n+new line\") -- send ONE mode, never both.");

    bool isBlank(std::optional<QString> const& text) { return !text || trimHashlineWhite(*text).isEmpty(); }

    QString bothModesNote(char const* applied)
    {
        return QStringLiteral("Note: the call carried BOTH edit modes; the harness applied the ")
            + QLatin1String(applied)
            + QStringLiteral(
                " and IGNORED the other mode's arguments (oldText/newText or patch). Send exactly one mode "
                "per call.");
    }

    QCoro::Task<ToolOutcome> executeExactMatchEdit(
        ExecutionEnvPtr env, std::shared_ptr<EditRunExactMatch const> held, CancelTokenPtr token)
    {
        if (auto cancelled = cancellationOf(token))
            co_return std::unexpected(*cancelled);
        EditRunExactMatch const& plan = *held;
        if (plan.oldText.isEmpty())
            co_return std::unexpected(ToolFailure::other(QStringLiteral("oldText must not be empty")));
        auto read = co_await env->readTextFile(plan.path);
        if (!read)
            co_return std::unexpected(read.error().toToolFailure());
        if (auto cancelled = cancellationOf(token))
            co_return std::unexpected(*cancelled);
        qsizetype const count = countOccurrences(*read, plan.oldText);
        if (count == 0)
            co_return std::unexpected(ToolFailure::other(QStringLiteral("No exact match found in ") + plan.path
                + QStringLiteral(". oldText must match the file contents byte-for-byte (check whitespace and newlines "
                                 "with read).")));
        if (count > 1)
            co_return std::unexpected(ToolFailure::other(QStringLiteral("oldText occurs %1 times in ").arg(count)
                + plan.path
                + QStringLiteral(" and is ambiguous. Include more surrounding context so it matches exactly once.")));
        QString text = std::move(*read);
        text.replace(text.indexOf(plan.oldText), plan.oldText.size(), plan.newText);
        auto const written = co_await env->writeFile(plan.path, text);
        if (!written)
            co_return std::unexpected(written.error().toToolFailure());
        co_return ToolExecutionResult::text(QStringLiteral("Edited ") + plan.path
            + QStringLiteral(": replaced %1 bytes "
                             "with %2 bytes.")
                  .arg(plan.oldText.toUtf8().size())
                  .arg(plan.newText.toUtf8().size()));
    }

    QString sectionText(HashlineSectionResult const& section)
    {
        QString text = QStringLiteral("Updated ") + section.path + u'\n' + section.header;
        if (section.firstChangedLine)
            text += QStringLiteral("\nFirst change at line %1.").arg(*section.firstChangedLine);
        if (!section.warnings.isEmpty())
            text += QStringLiteral("\n\nWarnings:\n") + section.warnings.join(u'\n');
        return text;
    }

    QCoro::Task<ToolOutcome> executeHashlineEdit(ExecutionEnvPtr env, std::shared_ptr<HashlineSnapshotStore> snapshots,
        std::shared_ptr<HashlinePatch const> patch, CancelTokenPtr token)
    {
        if (auto cancelled = cancellationOf(token))
            co_return std::unexpected(*cancelled);
        HashlinePatcher patcher(env, snapshots);
        auto applied = co_await patcher.apply(*patch);
        if (!applied)
            co_return std::unexpected(applied.error());
        if (auto cancelled = cancellationOf(token))
            co_return std::unexpected(*cancelled);
        auto const& sections = applied->sections;
        if (sections.size() == 1 && sections.front().op == HashlineSectionOp::noop)
            co_return ToolExecutionResult::text(noChangeDiagnostic(sections.front().path));
        QStringList texts;
        for (auto const& section : sections)
            texts << sectionText(section);
        co_return ToolExecutionResult::text(texts.join(QStringLiteral("\n\n")));
    }

    // The actions are made outside any coroutine body: g++ 12 destroys the captures of a
    // lambda made inside one twice.
    LockedAction exactMatchAction(ExecutionEnvPtr env, EditRunExactMatch const& plan, CancelTokenPtr token)
    {
        auto held = std::make_shared<EditRunExactMatch const>(plan);
        return [env, held, token]() { return executeExactMatchEdit(env, held, token); };
    }

    LockedAction patchAction(ExecutionEnvPtr env, std::shared_ptr<HashlineSnapshotStore> snapshots,
        HashlinePatch const& patch, CancelTokenPtr token)
    {
        auto held = std::make_shared<HashlinePatch const>(patch);
        return [env, snapshots, held, token]() { return executeHashlineEdit(env, snapshots, held, token); };
    }

    // Every section's file, and every remembered file that carries a section's tag, since the
    // patcher may fall back to one of those.
    QStringList patchLockKeys(
        ExecutionEnv const& env, HashlineSnapshotStore const& snapshots, HashlinePatch const& patch)
    {
        QStringList keys;
        for (auto const& section : patch.sections)
            keys << canonicalLockKey(env, section.path());
        for (auto const& section : patch.sections)
            if (section.tag())
                for (auto const& snapshot : snapshots.findByHash(*section.tag()))
                    keys << normalizeLockKey(snapshot.path);
        return keys;
    }

    QCoro::Task<ToolOutcome> runPlan(ExecutionEnvPtr env, std::shared_ptr<HashlineSnapshotStore> snapshots,
        std::shared_ptr<EditModePlan const> plan, CancelTokenPtr token)
    {
        if (auto const* reject = std::get_if<EditReject>(plan.get()))
            co_return std::unexpected(ToolFailure::other(reject->message));
        std::optional<QString> note;
        QStringList keys;
        LockedAction action;
        if (auto const* exact = std::get_if<EditRunExactMatch>(plan.get())) {
            note = exact->note;
            keys << canonicalLockKey(*env, exact->path);
            action = exactMatchAction(env, *exact, token);
        } else {
            auto const& run = std::get<EditRunPatch>(*plan);
            note = run.note;
            keys = patchLockKeys(*env, *snapshots, run.patch);
            action = patchAction(env, snapshots, run.patch, token);
        }
        ToolOutcome outcome = co_await pathMutationLock().runAll(keys, action);
        if (!outcome)
            co_return outcome;
        co_return withNotice(std::move(*outcome), note);
    }

} // namespace

bool exactMatchComplete(
    std::optional<QString> const& path, std::optional<QString> const& oldText, std::optional<QString> const& newText)
{
    return path && !path->isEmpty() && oldText && !oldText->isEmpty() && newText;
}

EditModePlan resolveEditMode(std::optional<QString> const& path, std::optional<QString> const& oldText,
    std::optional<QString> const& newText, std::optional<QString> const& patch)
{
    bool const complete = exactMatchComplete(path, oldText, newText);
    PatchParse parsed = parsePatch(patch, path);
    if (parsed.patch) {
        std::optional<QString> note;
        if (oldText || newText)
            note = bothModesNote("hashline patch");
        return EditRunPatch { std::move(*parsed.patch), note };
    }
    if (complete) {
        std::optional<QString> note;
        if (!isBlank(patch))
            note = bothModesNote("exact-match replace");
        return EditRunExactMatch { *path, *oldText, *newText, note };
    }
    if (isBlank(patch))
        return EditReject { QStringLiteral(
                                "Missing arguments: provide either patch (hashline mode) or path + oldText + "
                                "newText (exact-match mode). ")
            + exampleSentence };
    return EditReject { QStringLiteral("The patch input is not a valid hashline patch (") + parsed.error
        + QStringLiteral("), and the exact-match arguments are incomplete. ") + exampleSentence };
}

qsizetype countOccurrences(QString const& text, QString const& pattern)
{
    if (pattern.isEmpty())
        return 0;
    qsizetype count = 0;
    for (qsizetype at = text.indexOf(pattern); at >= 0; at = text.indexOf(pattern, at + pattern.size()))
        ++count;
    return count;
}

AgentToolPtr editFileTool(ExecutionEnvPtr env, std::shared_ptr<HashlineSnapshotStore> snapshots)
{
    if (!snapshots)
        snapshots = toolSetSnapshots(env);
    auto tool = std::make_shared<AgentTool>();
    tool->name = QStringLiteral("edit");
    tool->label = QStringLiteral("edit");
    tool->tier = ApprovalTier::write;
    tool->description = editDescription();
    tool->parameters = Json {
        { "type", "object" },
        { "properties",
            Json {
                { "path",
                    Json { { "type", "string" },
                        { "description",
                            "Path to the file to edit (relative or absolute). Required for exact-match mode; optional "
                            "in hashline mode (the patch header carries its own [path#TAG])." } } },
                { "oldText",
                    Json { { "type", "string" },
                        { "description",
                            "Exact-match mode: exact text to replace. Must occur exactly once in the "
                            "file." } } },
                { "newText",
                    Json { { "type", "string" },
                        { "description", "Exact-match mode: replacement text (may be empty to delete oldText)." } } },
                { "patch",
                    Json { { "type", "string" },
                        { "description",
                            "Hashline mode: a hashline patch \u2014 [path#TAG] section header(s) followed by "
                            "SWAP/DEL/INS ops anchored on line numbers from a hashline-mode read." } } },
            } },
    };
    tool->execute
        = [env, snapshots](Json args, CancelTokenPtr token, std::optional<ToolProgress>) -> QCoro::Task<ToolOutcome> {
        if (auto cancelled = cancellationOf(token))
            co_return std::unexpected(*cancelled);
        auto plan = std::make_shared<EditModePlan const>(resolveEditMode(textArgument(args, "path"),
            textArgument(args, "oldText"), textArgument(args, "newText"), textArgument(args, "patch")));
        ToolOutcome outcome = co_await runPlan(env, snapshots, std::move(plan), token);
        co_return outcome;
    };
    return tool;
}

} // namespace tessarin::agent_harness

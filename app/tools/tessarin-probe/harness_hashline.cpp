// tessarin-probe harness hashline …: the hashline view of a file, its tag, a patch as the
// parser reads it, and a patch applied to a file's text in memory.

#include "family.h"
#include "harness_family.h"

#include "app/packages/agent_harness/agent/tool_validation.h"
#include "app/packages/agent_harness/hashline/apply.h"
#include "app/packages/agent_harness/hashline/input.h"
#include "app/packages/agent_harness/hashline/snapshots.h"
#include "app/packages/agent_harness/read/line_window.h"

namespace tessarin::probe {

namespace harness = agent_harness;

namespace {

    std::optional<QString> readText(QString const& path)
    {
        auto bytes = readInput(path);
        if (!bytes)
            return std::nullopt;
        return QString::fromUtf8(*bytes);
    }

    QString normalised(QString const& text) { return harness::normalizeToLF(harness::stripBom(text).second); }

    int runView(QStringList args)
    {
        if (args.isEmpty())
            return usageOf("harness");
        QString const file = args.takeFirst();
        QString path = file;
        std::optional<QString> selector;
        while (!args.isEmpty()) {
            QString const option = args.takeFirst();
            if (option == u"--path" && !args.isEmpty())
                path = args.takeFirst();
            else if (option == u"--sel" && !args.isEmpty())
                selector = args.takeFirst();
            else
                return usageOf("harness");
        }
        auto text = readText(file);
        if (!text)
            return exitFailed;
        QString const content = normalised(*text);
        harness::HashlineSnapshotStore store;
        if (!selector) {
            QString const tag = store.record(path, content);
            printLine(harness::formatHashlineView(path, tag, content));
            return 0;
        }
        // The numbered rows a ranged hashline read shows, under the whole file's tag.
        auto const parsed = harness::parseSel(selector);
        if (!parsed)
            return failWith(parsed.error());
        auto const lines = harness::splitTextLines(content);
        auto const source = harness::linesOf(lines);
        QString body;
        std::vector<qint64> shown;
        auto const* ranges = harness::lineSelector(*parsed);
        if (ranges && ranges->ranges.size() > 1) {
            auto multi = harness::formatMultiRange(source, QStringLiteral("file"), true, ranges->ranges, false);
            body = multi.text;
            shown = multi.shownLines.value_or(std::vector<qint64> {});
        } else {
            auto const window = harness::singleRangeWindow(*parsed, source.count, std::nullopt, std::nullopt);
            if (!window)
                return failWith(window.error());
            auto const selected = harness::selectAndTruncate(
                source, QStringLiteral("file"), false, window->offset, window->limit, true, path);
            if (!selected)
                return failWith(selected.error());
            body = selected->text;
            for (qint64 n = 0; n < selected->lineCount; ++n)
                shown.push_back(selected->firstLine + n);
        }
        QString const tag = store.record(path, content, shown);
        printLine(harness::formatHashlineHeader(path, tag) + u'\n' + body);
        return 0;
    }

    int runTag(QStringList const& args)
    {
        if (args.size() != 1)
            return usageOf("harness");
        auto text = readText(args[0]);
        if (!text)
            return exitFailed;
        printLine(harness::computeFileHash(normalised(*text)));
        return 0;
    }

    harness::Json sectionJson(harness::HashlinePatchSection const& section)
    {
        harness::Json json = harness::Json::object();
        json["path"] = section.path().toStdString();
        json["tag"] = section.tag() ? harness::Json(section.tag()->toStdString()) : harness::Json(nullptr);
        harness::Json edits = harness::Json::array();
        harness::Json warnings = harness::Json::array();
        if (auto const& parsed = section.parse()) {
            for (auto const& edit : parsed->edits) {
                harness::Json e = harness::Json::object();
                e["hunkLine"] = edit.hunkLine;
                if (edit.kind == harness::HashlineEdit::Kind::remove) {
                    e["op"] = "delete";
                    e["line"] = edit.anchor;
                } else {
                    e["op"] = "insert";
                    e["cursor"] = edit.cursor.text().toStdString();
                    e["text"] = edit.text.toStdString();
                    e["repl"] = edit.repl;
                }
                edits.push_back(std::move(e));
            }
            for (auto const& warning : parsed->warnings)
                warnings.push_back(warning.toStdString());
        }
        json["edits"] = std::move(edits);
        json["warnings"] = std::move(warnings);
        return json;
    }

    int runParse(QStringList const& args)
    {
        if (args.size() != 1)
            return usageOf("harness");
        auto text = readText(args[0]);
        if (!text)
            return exitFailed;
        auto patch = harness::HashlinePatch::parse(*text);
        if (!patch)
            return failWith(patch.error().text());
        harness::Json sections = harness::Json::array();
        for (auto const& section : patch->sections) {
            if (!section.parse())
                return failWith(section.parse().error().text());
            sections.push_back(sectionJson(section));
        }
        printLine(harness::compactJson(sections));
        return 0;
    }

    int runApply(QStringList const& args)
    {
        if (args.size() != 2)
            return usageOf("harness");
        auto file = readText(args[0]);
        if (!file)
            return exitFailed;
        auto patchText = readText(args[1]);
        if (!patchText)
            return exitFailed;
        auto patch = harness::HashlinePatch::parse(*patchText);
        if (!patch)
            return failWith(patch.error().text());
        if (patch->sections.size() != 1)
            return failWith(
                QStringLiteral("the patch must hold exactly one section, not %1").arg(patch->sections.size()));
        auto const& parsed = patch->sections.front().parse();
        if (!parsed)
            return failWith(parsed.error().text());
        auto applied = harness::applyHashlineEditsToFileText(*file, parsed->edits);
        if (!applied)
            return failWith(applied.error().text());
        printLine(applied->text);
        printLine(QStringLiteral("--- first changed line: ")
            + (applied->firstChangedLine ? QString::number(*applied->firstChangedLine) : QStringLiteral("none")));
        for (auto const& warning : parsed->warnings)
            printLine(QStringLiteral("--- warning: ") + warning);
        return 0;
    }

} // namespace

int runHashline(QStringList const& args)
{
    QString const command = args.value(0);
    if (command == u"view")
        return runView(args.mid(1));
    if (command == u"tag")
        return runTag(args.mid(1));
    if (command == u"parse")
        return runParse(args.mid(1));
    if (command == u"apply")
        return runApply(args.mid(1));
    return usageOf("harness");
}

} // namespace tessarin::probe

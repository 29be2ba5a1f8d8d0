// tessarin-probe harness env|selector|window: the assistant's file environment from the
// command line (each operation with its value or its FileError), the read-path selector as
// the read tool splits and parses it, and the line window a read would return.

#include "family.h"
#include "harness_family.h"

#include "app/packages/agent_harness/env/local_file_system.h"
#include "app/packages/agent_harness/read/line_window.h"

#include <QDir>

#include <algorithm>
#include <cstdio>
#include <type_traits>

namespace tessarin::probe {

namespace harness = agent_harness;

namespace {

    QString kindName(harness::FileKind kind)
    {
        switch (kind) {
        case harness::FileKind::file:
            return QStringLiteral("file");
        case harness::FileKind::directory:
            return QStringLiteral("directory");
        case harness::FileKind::symlink:
            break;
        }
        return QStringLiteral("symlink");
    }

    template <class T> int printed(harness::Result<T> const& result, auto&& print)
    {
        if (!result) {
            printLine(result.error().text());
            return exitFailed;
        }
        if constexpr (std::is_void_v<T>)
            print();
        else
            print(*result);
        return 0;
    }

    int runProtected()
    {
        harness::ProtectedPaths const paths = harness::ProtectedPaths::applicationOwnData();
        for (QString const& file : paths.files())
            printLine(file);
        for (QString const& folder : paths.folders())
            printLine(folder + u'/');
        return 0;
    }

    int runOperation(harness::LocalFileSystem const& fs, QString const& operation, QStringList const& rest)
    {
        if (rest.isEmpty())
            return usageOf("harness");
        QString const& path = rest[0];
        bool const takesText = operation == u"write";
        if (rest.size() != (takesText ? 2 : 1))
            return usageOf("harness");
        if (operation == u"read-text")
            return printed(fs.readTextNow(path), [](QString const& text) { printLine(text); });
        if (operation == u"read-bytes")
            return printed(fs.readBytesNow(path),
                [](QByteArray const& bytes) { std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout); });
        if (operation == u"write") {
            QString text = rest[1];
            if (text == u"-") {
                auto bytes = readInput(QStringLiteral("-"));
                if (!bytes)
                    return exitFailed;
                text = QString::fromUtf8(*bytes);
            }
            return printed(fs.writeNow(path, text), [] { printLine(QStringLiteral("ok")); });
        }
        if (operation == u"list")
            return printed(fs.listDirNow(path), [](std::vector<harness::FileInfo> const& entries) {
                for (auto const& entry : entries)
                    printLine(kindName(entry.kind) + u' ' + entry.name);
            });
        if (operation == u"info")
            return printed(fs.fileInfoNow(path),
                [](harness::FileInfo const& info) { printLine(kindName(info.kind) + u' ' + info.name); });
        if (operation == u"exists")
            return printed(fs.existsNow(path),
                [](bool exists) { printLine(exists ? QStringLiteral("true") : QStringLiteral("false")); });
        if (operation == u"abs") {
            printLine(fs.absolutePath(path));
            return 0;
        }
        return usageOf("harness");
    }

    QString selectorText(harness::ReadSelector const& selector)
    {
        if (harness::isNoSelector(selector))
            return QStringLiteral("none");
        if (harness::isRawSelector(selector))
            return QStringLiteral("raw");
        auto const* lines = harness::lineSelector(selector);
        QStringList ranges;
        for (auto const& range : lines->ranges)
            ranges << range.text();
        return QStringLiteral("lines ") + ranges.join(u',') + (lines->raw ? QStringLiteral(" raw") : QString());
    }

    std::optional<qint64> numberOption(QStringList& args, bool* ok)
    {
        if (args.isEmpty()) {
            *ok = false;
            return std::nullopt;
        }
        return args.takeFirst().toLongLong(ok);
    }

} // namespace

int runEnv(QStringList args)
{
    if (args.value(0) == u"protected")
        return args.size() == 1 ? runProtected() : usageOf("harness");
    QString cwd = QDir::currentPath();
    if (args.value(0) == u"--cwd") {
        if (args.size() < 2)
            return usageOf("harness");
        cwd = QDir(args[1]).absolutePath();
        args = args.mid(2);
    }
    if (args.isEmpty())
        return usageOf("harness");
    harness::LocalFileSystem const fs(cwd);
    QString const operation = args.takeFirst();
    return runOperation(fs, operation, args);
}

int runSelector(QStringList const& args)
{
    if (args.size() != 1)
        return usageOf("harness");
    harness::SplitReadPath const split = harness::splitPathAndSel(args[0]);
    printLine(QStringLiteral("path: ") + split.path);
    printLine(QStringLiteral("selector: ") + split.selector.value_or(QStringLiteral("(none)")));
    auto const parsed = harness::parseSel(split.selector);
    if (!parsed) {
        printLine(parsed.error());
        return exitFailed;
    }
    printLine(QStringLiteral("parsed: ") + selectorText(*parsed));
    return 0;
}

int runWindow(QStringList args)
{
    std::optional<qint64> offset;
    std::optional<qint64> limit;
    qint64 maxLines = harness::defaultMaxLines;
    std::optional<QString> selector;
    bool numbered = false;
    bool ok = true;
    QString file;
    while (!args.isEmpty()) {
        QString const arg = args.takeFirst();
        if (arg == u"--offset")
            offset = numberOption(args, &ok);
        else if (arg == u"--limit")
            limit = numberOption(args, &ok);
        else if (arg == u"--lines")
            maxLines = numberOption(args, &ok).value_or(0);
        else if (arg == u"--sel" && !args.isEmpty())
            selector = args.takeFirst();
        else if (arg == u"--numbered")
            numbered = true;
        else if (file.isEmpty() && !arg.startsWith(QStringLiteral("--")))
            file = arg;
        else
            return usageOf("harness");
        if (!ok)
            return usageOf("harness");
    }
    if (file.isEmpty())
        return usageOf("harness");
    auto bytes = readInput(file);
    if (!bytes)
        return exitFailed;
    QString const text = QString::fromUtf8(*bytes);
    auto const lines = harness::splitTextLines(text);
    auto const source = harness::linesOf(lines);
    auto const parsed = harness::parseSel(selector);
    if (!parsed)
        return failWith(parsed.error());
    bool const raw = harness::readsRaw(*parsed);
    auto const* ranges = harness::lineSelector(*parsed);
    if (ranges && ranges->ranges.size() > 1) {
        printLine(harness::formatMultiRange(source, QStringLiteral("file"), numbered, ranges->ranges, raw).text);
        return 0;
    }
    auto const window = harness::singleRangeWindow(*parsed, source.count, offset, limit);
    if (!window) {
        printLine(window.error());
        return 0;
    }
    auto const selected = harness::selectAndTruncate(source, QStringLiteral("file"), raw, window->offset, window->limit,
        numbered && !raw, file, std::max<qint64>(0, maxLines));
    if (!selected)
        return failWith(selected.error());
    printLine(selected->text);
    return 0;
}

} // namespace tessarin::probe

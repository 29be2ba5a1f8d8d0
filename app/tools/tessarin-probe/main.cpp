// tessarin-probe: the App's developer program. It runs the App's models and helpers from
// the command line, one subcommand family per area:
//
//   tessarin-probe FAMILY COMMAND ...
//
// Input comes from FILE, or from standard input when FILE is "-" or missing. Failures print
// "error: MESSAGE" and exit with status 1; usage mistakes exit with 2.

#include "family.h"

#include <QFile>

#include <cstdio>
#include <cstring>

namespace tessarin::probe {

namespace {

    // Inputs are read whole; this bounds what one call may load.
    constexpr qint64 maxInput = qint64(1) << 30;

    void printUsage()
    {
        std::fputs("usage:\n", stderr);
        for (auto const& family : families())
            for (QString const& line : QString::fromLatin1(family.usage).split(QLatin1Char('\n')))
                std::fprintf(stderr, "  tessarin-probe %s %s\n", family.name, line.toLocal8Bit().constData());
    }

} // namespace

std::optional<QByteArray> readInput(QString const& path)
{
    QFile file;
    bool const fromStdin = path.isEmpty() || path == QStringLiteral("-");
    bool const opened
        = fromStdin ? file.open(stdin, QIODevice::ReadOnly) : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        failWith(QStringLiteral("cannot read %1: %2")
                     .arg(fromStdin ? QStringLiteral("standard input") : path, file.errorString()));
        return std::nullopt;
    }
    QByteArray bytes = file.read(maxInput + 1);
    if (bytes.size() > maxInput) {
        failWith(QStringLiteral("input larger than %1 bytes").arg(maxInput));
        return std::nullopt;
    }
    return bytes;
}

void printLine(QString const& text)
{
    QByteArray const bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

int failWith(QString const& message)
{
    printLine(QStringLiteral("error: ") + message);
    return exitFailed;
}

int usageOf(char const* name)
{
    for (auto const& family : families())
        if (std::strcmp(family.name, name) == 0)
            for (QString const& line : QString::fromLatin1(family.usage).split(QLatin1Char('\n')))
                std::fprintf(stderr, "usage: tessarin-probe %s %s\n", family.name, line.toLocal8Bit().constData());
    return exitUsage;
}

std::expected<std::optional<QString>, QString> takeOption(QStringList& args, QString const& name)
{
    auto const at = args.indexOf(name);
    if (at < 0)
        return std::nullopt;
    if (at + 1 >= args.size())
        return std::unexpected(name + QStringLiteral(" needs a value"));
    QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

bool takeFlag(QStringList& args, QString const& name) { return args.removeAll(name) > 0; }

} // namespace tessarin::probe

int main(int argc, char** argv)
{
    using namespace tessarin::probe;
    if (argc < 2) {
        printUsage();
        return exitUsage;
    }
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    for (auto const& family : families())
        if (std::strcmp(family.name, argv[1]) == 0)
            return family.run(args);
    printUsage();
    return exitUsage;
}

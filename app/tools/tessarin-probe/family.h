#pragma once

// tessarin-probe runs one subcommand family per App area. A family is one file with one
// entry function; families.cpp lists them, one line each.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>
#include <vector>

namespace tessarin::probe {

struct Family {
    char const* name;
    char const* usage; // the lines after "tessarin-probe NAME", one command per line
    int (*run)(QStringList const& args);
};

std::vector<Family> const& families();

// Exit statuses: 0 done, 1 the input failed (after "error: MESSAGE" on standard output),
// 2 a usage mistake.
inline constexpr int exitFailed = 1;
inline constexpr int exitUsage = 2;

// The whole input from FILE, or standard input for "-" or none; none after printing the
// error when it cannot be read or is larger than the probe accepts.
std::optional<QByteArray> readInput(QString const& path);
void printLine(QString const& text);
int failWith(QString const& message);
int usageOf(char const* family);

// Takes "NAME VALUE" out of args: none when NAME is absent, the error text when VALUE is missing.
std::expected<std::optional<QString>, QString> takeOption(QStringList& args, QString const& name);
// Takes NAME out of args; whether it was there.
bool takeFlag(QStringList& args, QString const& name);

} // namespace tessarin::probe

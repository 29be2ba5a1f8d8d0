#pragma once

// Background job ids and the texts built around them: "sh-" + number + "-" + time and a
// secure random value in base 36; parsing, matching an id the model may have mistyped
// against the retained ones; the one-line command label; the age of a settle.

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <variant>

namespace tessarin::agent_harness {

QString newShellJobId(qint64 number);

struct ShellJobIdParts {
    qint64 number = 0;
    QString rest;
};
std::optional<ShellJobIdParts> parseShellJobIdParts(QString const& id);

struct ShellJobIdUnique {
    QString id;
};
struct ShellJobIdAmbiguous {
    QStringList ids;
};
struct ShellJobIdNoMatch {
    QStringList suggestions;
};
using ShellJobIdMatch = std::variant<ShellJobIdUnique, ShellJobIdAmbiguous, ShellJobIdNoMatch>;

ShellJobIdMatch matchShellJobId(QString const& asked, QStringList const& retained);
QStringList closestShellJobIds(QString const& asked, QStringList const& ids);
qint64 shellJobIdCloseness(QString const& a, QString const& b);
// Levenshtein distance over UTF-16 code units.
qint64 editDistance(QStringView a, QStringView b);

// At most 240 code units of the command on one line, with a count of what was left out.
QString shellJobCommandLabel(QString const& command);
// "just now", "59s ago", "1h ago", "1d ago".
QString shellJobSettledAgo(std::chrono::milliseconds age);

// The last `lines` lines of a log's content (a final line feed does not make a line),
// trailing whitespace removed.
QString tailOfContent(QString const& content, qint64 lines);

} // namespace tessarin::agent_harness

#pragma once

// Patterns of this package are written in the ECMAScript dialect: "\s" is every Unicode
// space while "\d", "\w" and "\b" stay ASCII. The regular-expression engine's own "\s" is
// ASCII without Unicode properties (which would also widen "\d" and "\w"), so "\s" and "\S"
// are spelled out as an explicit class before compiling.

#include <QRegularExpression>
#include <QString>

namespace tessarin::deep_research {

QRegularExpression ecmaRegex(
    QString const& pattern, QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);

// Every match of the pattern in the text, in order.
QList<QRegularExpressionMatch> allMatches(QRegularExpression const& re, QString const& text);

} // namespace tessarin::deep_research

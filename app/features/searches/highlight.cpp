#include "app/features/searches/highlight.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace tessarin::searches {

namespace {

    QString const openTag = QStringLiteral("<mark>");
    QString const closeTag = QStringLiteral("</mark>");

    QString trimmedLeft(QString const& text)
    {
        qsizetype i = 0;
        while (i < text.size() && text[i].isSpace())
            ++i;
        return text.mid(i);
    }

} // namespace

QString stripMarkTags(QString text)
{
    text.remove(openTag);
    text.remove(closeTag);
    return text;
}

QString highlightMatches(QString const& text, QString const& query)
{
    if (text.isEmpty() || text.contains(openTag))
        return text;
    static QRegularExpression const whitespace(QStringLiteral("\\s+"));
    QStringList words;
    for (auto const& raw : query.trimmed().split(whitespace, Qt::SkipEmptyParts)) {
        QString word = raw.trimmed();
        if (word.size() >= 2 && !words.contains(word))
            words.append(word);
    }
    if (words.isEmpty())
        return text;
    std::stable_sort(
        words.begin(), words.end(), [](QString const& a, QString const& b) { return a.size() > b.size(); });
    for (auto& word : words)
        word = QRegularExpression::escape(word);
    QRegularExpression pattern(words.join(u'|'), QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(text.size() + 16);
    qsizetype last = 0;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        auto match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += openTag + match.captured() + closeTag;
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString shortTitleAfterAbbreviation(QString const& title, QString const& abbreviation)
{
    static QRegularExpression const separatorRun(QStringLiteral("^[-\u2013\u2014:\u00b7/]+\\s*"));
    QString shortTitle = title.trimmed();
    if (!abbreviation.isEmpty() && shortTitle.toLower().startsWith(abbreviation.toLower())) {
        shortTitle = trimmedLeft(shortTitle.mid(abbreviation.size()));
        shortTitle.remove(separatorRun);
        shortTitle = trimmedLeft(shortTitle);
    }
    return shortTitle.isEmpty() ? title : shortTitle;
}

QString titleOnlyFallback(SearchRegulations const& regulation)
{
    return shortTitleAfterAbbreviation(regulation.title, regulation.abbr.trimmed());
}

QString resolveTitleHighlight(QString const& highlight, QString const& query, QString const& shortTitle)
{
    QString trimmed = highlight.trimmed();
    if (trimmed.contains(openTag)) {
        QString plain = stripMarkTags(trimmed).trimmed().toLower();
        QString shortLower = shortTitle.toLower();
        if (!plain.isEmpty()
            && (plain == shortLower || plain.contains(shortLower)
                || (!shortLower.isEmpty() && shortLower.contains(plain))))
            return trimmed;
    }
    QString marked = highlightMatches(shortTitle, query);
    if (marked.contains(openTag))
        return marked;
    return trimmed.isEmpty() ? shortTitle : trimmed;
}

std::vector<TextSpan> markedSpans(QString const& source)
{
    std::vector<TextSpan> spans;
    for (auto const& piece : source.split(openTag)) {
        if (!piece.contains(closeTag)) {
            if (!piece.isEmpty())
                spans.push_back({ piece, false });
            continue;
        }
        QStringList parts = piece.split(closeTag);
        if (!parts[0].isEmpty())
            spans.push_back({ parts[0], true });
        if (!parts[1].isEmpty())
            spans.push_back({ parts[1], false });
    }
    return spans;
}

} // namespace tessarin::searches

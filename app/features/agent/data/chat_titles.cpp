#include "app/features/agent/data/chat_titles.h"

#include <QRegularExpression>

namespace tessarin::agent::data {

namespace {

    QString const ellipsis = QStringLiteral("…");

    QRegularExpression unicode(QString const& pattern, bool caseless = false)
    {
        QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
        if (caseless)
            options |= QRegularExpression::CaseInsensitiveOption;
        return QRegularExpression(pattern, options);
    }

    QString collapseWhitespace(QString text)
    {
        static QRegularExpression const runs = unicode(QStringLiteral("\\s+"));
        return text.replace(runs, QStringLiteral(" ")).trimmed();
    }

    QString withoutTrailingSpace(QString text)
    {
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        text.truncate(end);
        return text;
    }

} // namespace

QString normalizeSessionTitle(QString const& title)
{
    QString const text = collapseWhitespace(title);
    if (text.size() > 80)
        return withoutTrailingSpace(text.left(79)) + ellipsis;
    return text;
}

QString titleFor(QString const& firstMessage)
{
    static QRegularExpression const slashCommand
        = unicode(QStringLiteral("^/[a-z0-9][a-z0-9\\-_]{0,40}(?=\\s|$)"), true);
    static QRegularExpression const regulationMention = unicode(QStringLiteral("@regulation:\\s*"), true);
    static QRegularExpression const fileMention = unicode(QStringLiteral("@file:?\\s*"), true);

    QString text = firstMessage;
    text.remove(QChar(0x200B));
    text = text.trimmed();
    text.remove(slashCommand);
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    text = text.mid(start);
    text.remove(regulationMention);
    text.remove(fileMention);
    text = collapseWhitespace(text);
    if (text.isEmpty())
        return QString::fromUtf16(newChatTitle);
    if (text.size() <= 40)
        return text;
    QString cut = text.left(40);
    if (qsizetype const space = cut.lastIndexOf(u' '); space > 15)
        cut.truncate(space);
    return withoutTrailingSpace(cut) + ellipsis;
}

bool isBranchTitle(QString const& title)
{
    qsizetype start = 0;
    while (start < title.size() && title.at(start).isSpace())
        ++start;
    return QStringView(title).mid(start).startsWith(u"Branch:");
}

QString branchTitleFor(QString const& sourceTitle, QString const& firstUserText)
{
    QString title = sourceTitle.trimmed();
    if (title.isEmpty())
        title = QString::fromUtf16(newChatTitle);
    if (isBranchTitle(title))
        return title;
    if (title == QStringView(newChatTitle))
        title = titleFor(firstUserText);
    return QStringLiteral("Branch: ") + title;
}

} // namespace tessarin::agent::data

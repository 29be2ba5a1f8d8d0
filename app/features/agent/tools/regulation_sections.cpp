#include "app/features/agent/tools/regulation_sections.h"

#include "app/platform/values/text_cut.h"

#include <QRegularExpression>

#include <algorithm>

namespace tessarin::agent_tools {

namespace {

    QRegularExpression const& whiteSpaceRun()
    {
        static QRegularExpression const run(QStringLiteral("\\s+"));
        return run;
    }

    bool isAsciiSpace(QChar c)
    {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
    }

    // Every run of white space becomes one blank, trimmed; a loop rather than a regular
    // expression, since section texts run to megabytes.
    QString collapsed(QString const& text)
    {
        QString out;
        out.reserve(text.size());
        bool pendingBlank = false;
        for (QChar const c : text) {
            if (isAsciiSpace(c)) {
                pendingBlank = !out.isEmpty();
                continue;
            }
            if (pendingBlank)
                out += u' ';
            pendingBlank = false;
            out += c;
        }
        return out;
    }

    // How much text a snippet shows before and after the start of a match.
    constexpr qsizetype snippetBefore = 80;
    constexpr qsizetype snippetAfter = 220;
    constexpr qsizetype snippetWhole = 300;

} // namespace

std::vector<RegulationSection> RegulationContentIndex::sorted() const
{
    std::vector<RegulationSection> out = sections;
    std::stable_sort(out.begin(), out.end(), [](RegulationSection const& a, RegulationSection const& b) {
        if (a.sectionIndex != b.sectionIndex)
            return a.sectionIndex < b.sectionIndex;
        return a.pageNumber < b.pageNumber;
    });
    return out;
}

int RegulationContentIndex::maxPage() const
{
    int highest = 0;
    for (RegulationSection const& section : sections)
        highest = std::max(highest, section.pageNumber);
    return highest;
}

QString normalizePasal(QString const& pasal)
{
    QString const text = collapsed(pasal);
    if (text.isEmpty())
        return text;
    static QRegularExpression const leadingPasal(
        QStringLiteral("^pasal\\b"), QRegularExpression::CaseInsensitiveOption);
    static QRegularExpression const bareNumber(QStringLiteral("^\\d+[a-zA-Z]?$"));
    if (auto match = leadingPasal.match(text); match.hasMatch())
        return QStringLiteral("Pasal") + text.mid(match.capturedLength());
    if (bareNumber.match(text).hasMatch())
        return QStringLiteral("Pasal ") + text;
    return text;
}

QStringList searchTerms(QString const& query)
{
    QStringList terms { query };
    int pieces = 0;
    for (QString const& piece : query.split(whiteSpaceRun(), Qt::SkipEmptyParts)) {
        QString const word = piece.trimmed();
        if (word.size() <= 2)
            continue;
        if (pieces++ == 3)
            break;
        if (!terms.contains(word))
            terms << word;
    }
    return terms;
}

QString snippet(QString const& content, QString const& query)
{
    QString const text = collapsed(content);
    if (text.isEmpty())
        return text;
    QString const lower = text.toLower();
    qsizetype at = lower.indexOf(query.toLower());
    if (at < 0) {
        for (QString const& term : searchTerms(query)) {
            at = lower.indexOf(term.toLower());
            if (at >= 0)
                break;
        }
    }
    if (at < 0)
        return values::cutText(text, snippetWhole);
    qsizetype const start = std::max<qsizetype>(0, at - snippetBefore);
    qsizetype const end = std::min<qsizetype>(text.size(), at + snippetAfter);
    QString out;
    if (start > 0)
        out += QChar(0x2026);
    out += text.mid(start, end - start);
    if (end < text.size())
        out += QChar(0x2026);
    return out;
}

} // namespace tessarin::agent_tools

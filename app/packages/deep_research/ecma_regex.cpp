#include "app/packages/deep_research/ecma_regex.h"

#include "app/packages/deep_research/errors.h"

namespace tessarin::deep_research {

namespace {

    // The members of ECMAScript's white-space class (WhiteSpace and LineTerminator).
    constexpr auto kSpaceMembers
        = "\\t\\n\\x{0B}\\f\\r "
          "\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}";

} // namespace

QRegularExpression ecmaRegex(QString const& pattern, QRegularExpression::PatternOptions options)
{
    QString const members = QString::fromLatin1(kSpaceMembers);
    QString out;
    out.reserve(pattern.size() * 2);
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        QChar const c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            QChar const next = pattern[i + 1];
            ++i;
            if (next == u's')
                out += inClass ? members : u'[' + members + u']';
            else if (next == u'S' && !inClass)
                out += QStringLiteral("[^") + members + u']';
            else
                out += u'\\' + QString(next);
            continue;
        }
        if (c == u'[' && !inClass)
            inClass = true;
        else if (c == u']' && inClass)
            inClass = false;
        out += c;
    }
    QRegularExpression re(out, options);
    re.optimize();
    return re;
}

QList<QRegularExpressionMatch> allMatches(QRegularExpression const& re, QString const& text)
{
    QList<QRegularExpressionMatch> matches;
    auto it = re.globalMatch(text);
    while (it.hasNext())
        matches.append(it.next());
    return matches;
}

QString errorText(std::exception_ptr const& error)
{
    try {
        std::rethrow_exception(error);
    } catch (DeepResearchException const& e) {
        return e.message();
    } catch (errors::AppError const& e) {
        return e.displayText();
    } catch (std::exception const& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace tessarin::deep_research

#include "app/packages/agent_harness/hashline/tokenizer.h"

#include <QRegularExpression>
#include <limits>

namespace tessarin::agent_harness {

char const* const hashlineWhiteClass
    = "[\\t\\n\\x{0B}\\f\\r "
      "\\x{85}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]";

bool isHashlineWhite(QChar c)
{
    char16_t const u = c.unicode();
    return (u >= 9 && u <= 13) || u == 32 || u == 0x85 || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A)
        || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

QString trimHashlineWhiteEnd(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && isHashlineWhite(text[end - 1]))
        --end;
    return text.left(end).toString();
}

QString trimHashlineWhiteStart(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && isHashlineWhite(text[start]))
        ++start;
    return text.mid(start).toString();
}

QString trimHashlineWhite(QStringView text) { return trimHashlineWhiteStart(trimHashlineWhiteEnd(text)); }

namespace {

    bool isBlankChar(QChar c) { return (c.unicode() >= 9 && c.unicode() <= 13) || c.unicode() == 32; }

    qsizetype contentEnd(QString const& line)
    {
        qsizetype end = line.size();
        while (end > 0 && isBlankChar(line[end - 1]))
            --end;
        return end;
    }

    bool isHex(QChar c)
    {
        char16_t const u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
    }

    // A left-to-right reader of one hunk header line up to its last non-blank character.
    class HeaderScanner {
    public:
        HeaderScanner(QString const& line, qsizetype start, qsizetype end)
            : m_line(line)
            , m_pos(start)
            , m_end(end)
        {
        }

        qsizetype pos() const { return m_pos; }
        void setPos(qsizetype pos) { m_pos = pos; }
        bool atEnd() const { return m_pos >= m_end; }
        QChar peek(qsizetype ahead = 0) const { return m_pos + ahead < m_end ? m_line[m_pos + ahead] : QChar(); }

        void skipBlanks()
        {
            while (m_pos < m_end && isBlankChar(m_line[m_pos]))
                ++m_pos;
        }

        bool matches(QStringView text) const
        {
            return m_pos + text.size() <= m_end && QStringView(m_line).mid(m_pos, text.size()) == text;
        }

        // A keyword ends at the end, a blank, ":" or ".".
        bool keyword(QStringView word)
        {
            if (!matches(word))
                return false;
            qsizetype const after = m_pos + word.size();
            if (after < m_end) {
                QChar const c = m_line[after];
                if (!isBlankChar(c) && c != u':' && c != u'.')
                    return false;
            }
            m_pos = after;
            return true;
        }

        bool literal(QStringView text)
        {
            if (!matches(text))
                return false;
            m_pos += text.size();
            return true;
        }

        // A digit 1 to 9 and any digits after it; none for line 0, leading zeros or overflow.
        std::optional<qint64> lineNumber()
        {
            if (atEnd() || peek() < u'1' || peek() > u'9')
                return std::nullopt;
            qint64 value = 0;
            while (!atEnd() && peek() >= u'0' && peek() <= u'9') {
                if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
                    return std::nullopt;
                value = value * 10 + (peek().unicode() - '0');
                ++m_pos;
            }
            return value;
        }

        std::optional<std::pair<qint64, qint64>> range()
        {
            skipBlanks();
            auto const first = lineNumber();
            if (!first)
                return std::nullopt;
            qint64 last = *first;
            qsizetype const afterFirst = m_pos;
            bool separated = false;
            while (!atEnd()) {
                if (isBlankChar(peek()) || peek() == u',' || peek() == u'-' || peek() == QChar(0x2026))
                    ++m_pos;
                else if (matches(u"..") || matches(u".="))
                    m_pos += 2;
                else
                    break;
                separated = true;
            }
            if (separated && peek() >= u'1' && peek() <= u'9') {
                last = *lineNumber();
            } else {
                m_pos = afterFirst;
            }
            skipBlanks();
            return std::pair { *first, last };
        }

        // A "." followed only by blanks up to the end or a ":" is dropped; any other "." stays.
        void strayDot()
        {
            qsizetype const start = m_pos;
            skipBlanks();
            if (peek() == u'.') {
                ++m_pos;
                skipBlanks();
                if (atEnd() || peek() == u':')
                    return;
            }
            m_pos = start;
        }

        void optionalColon()
        {
            skipBlanks();
            strayDot();
            if (peek() == u':') {
                ++m_pos;
                skipBlanks();
            }
        }

    private:
        QString const& m_line;
        qsizetype m_pos;
        qsizetype m_end;
    };

    std::optional<HashlineTarget> finished(HeaderScanner const& scanner, HashlineTarget target)
    {
        if (!scanner.atEnd())
            return std::nullopt;
        return target;
    }

} // namespace

QStringList splitHashlineLines(QString const& text)
{
    QStringList lines;
    if (text.isEmpty())
        return { QString() };
    qsizetype start = 0;
    while (true) {
        qsizetype const lf = text.indexOf(u'\n', start);
        if (lf < 0) {
            QString last = text.mid(start);
            if (!last.isEmpty()) {
                if (last.endsWith(u'\r'))
                    last.chop(1);
                lines << last;
            }
            break;
        }
        QString piece = text.mid(start, lf - start);
        if (!piece.isEmpty() && piece.endsWith(u'\r'))
            piece.chop(1);
        lines << piece;
        start = lf + 1;
    }
    return lines;
}

std::optional<HashlineHeader> tryParseHeader(QString const& line)
{
    qsizetype const end = contentEnd(line);
    if (!line.startsWith(u'[') || end < 3 || line[end - 1] != u']')
        return std::nullopt;
    QString const body = line.mid(1, end - 2);
    HashlineHeader header;
    qsizetype const n = body.size();
    if (n >= 5 && body[n - 5] == u'#' && isHex(body[n - 4]) && isHex(body[n - 3]) && isHex(body[n - 2])
        && isHex(body[n - 1])) {
        header.tag = body.right(4).toUpper();
        header.path = body.left(n - 5);
    } else {
        header.path = body;
    }
    if (header.path.isEmpty() || header.path.contains(u'#'))
        return std::nullopt;
    return header;
}

std::optional<HashlineTarget> tryParseHunkHeader(QString const& line)
{
    qsizetype const end = contentEnd(line);
    qsizetype start = 0;
    while (start < end && isBlankChar(line[start]))
        ++start;
    if (start >= end)
        return std::nullopt;
    HeaderScanner s(line, start, end);

    if (s.keyword(u"REM")) {
        s.skipBlanks();
        return finished(s, { HashlineTargetKind::rem });
    }
    if (s.keyword(u"MV")) {
        s.skipBlanks();
        // The destination runs to the end of the line; it is refused, so it is not kept.
        if (s.atEnd())
            return std::nullopt;
        return HashlineTarget { HashlineTargetKind::move };
    }
    if (s.keyword(u"SWAP.BLK")) {
        s.skipBlanks();
        if (!s.lineNumber())
            return std::nullopt;
        s.optionalColon();
        return finished(s, { HashlineTargetKind::block });
    }
    if (s.keyword(u"SWAP")) {
        auto range = s.range();
        if (!range)
            return std::nullopt;
        s.optionalColon();
        if (s.peek() == u'=') {
            qsizetype const before = s.pos();
            s.literal(u"=");
            s.skipBlanks();
            if (s.literal(u":"))
                s.skipBlanks();
            else
                s.setPos(before);
        }
        return finished(s, { HashlineTargetKind::replace, range->first, range->second });
    }
    if (s.keyword(u"DEL.BLK")) {
        s.skipBlanks();
        if (!s.lineNumber())
            return std::nullopt;
        s.strayDot();
        if (s.peek() == u':')
            return std::nullopt;
        return finished(s, { HashlineTargetKind::deleteBlock });
    }
    if (s.keyword(u"DEL")) {
        auto range = s.range();
        if (!range)
            return std::nullopt;
        s.strayDot();
        if (s.peek() == u':')
            return std::nullopt;
        return finished(s, { HashlineTargetKind::remove, range->first, range->second });
    }
    if (s.keyword(u"INS.BLK.POST")) {
        s.skipBlanks();
        if (!s.lineNumber())
            return std::nullopt;
        s.optionalColon();
        return finished(s, { HashlineTargetKind::insertAfterBlock });
    }
    if (s.keyword(u"INS")) {
        if (!s.literal(u"."))
            return std::nullopt;
        s.skipBlanks();
        HashlineTarget target { HashlineTargetKind::bof };
        auto anchored = [&](HashlineTargetKind kind) -> bool {
            qsizetype const before = s.pos();
            s.skipBlanks();
            if (s.pos() == before)
                return false;
            auto line = s.lineNumber();
            if (!line)
                return false;
            target = { kind, *line, *line };
            return true;
        };
        if (s.literal(u"PRE")) {
            if (!anchored(HashlineTargetKind::insertBefore))
                return std::nullopt;
        } else if (s.literal(u"POST")) {
            if (!anchored(HashlineTargetKind::insertAfter))
                return std::nullopt;
        } else if (s.literal(u"HEAD")) {
            target = { HashlineTargetKind::bof };
        } else if (s.literal(u"TAIL")) {
            target = { HashlineTargetKind::eof };
        } else {
            return std::nullopt;
        }
        s.optionalColon();
        return finished(s, target);
    }
    return std::nullopt;
}

HashlineToken classifyHashlineLine(QString const& line, qint64 number)
{
    if (line.isEmpty())
        return { HashlineTokenKind::blank, number, {}, {}, {} };
    QStringView const trimmed = QStringView(line).left(contentEnd(line));
    if (trimmed == u"*** Begin Patch")
        return { HashlineTokenKind::envelopeBegin, number, {}, {}, {} };
    if (trimmed == u"*** End Patch")
        return { HashlineTokenKind::envelopeEnd, number, {}, {}, {} };
    if (trimmed == u"*** Abort")
        return { HashlineTokenKind::abort, number, {}, {}, {} };
    if (line.startsWith(u'[')) {
        if (auto header = tryParseHeader(line))
            return { HashlineTokenKind::header, number, header->path, header->tag, {} };
    }
    qsizetype start = 0;
    while (start < line.size() && isBlankChar(line[start]))
        ++start;
    QStringView const rest = QStringView(line).mid(start);
    if (rest.startsWith(u"SWAP") || rest.startsWith(u"DEL") || rest.startsWith(u"INS") || rest.startsWith(u"REM")
        || rest.startsWith(u"MV")) {
        if (auto target = tryParseHunkHeader(line))
            return { HashlineTokenKind::op, number, {}, {}, target };
    }
    if (line.startsWith(u'+'))
        return { HashlineTokenKind::payload, number, line.mid(1), {}, {} };
    return { HashlineTokenKind::raw, number, line, {}, {} };
}

std::vector<HashlineToken> tokenizeHashline(QString const& text)
{
    std::vector<HashlineToken> tokens;
    qint64 number = 0;
    for (QString const& line : splitHashlineLines(text))
        tokens.push_back(classifyHashlineLine(line, ++number));
    return tokens;
}

QString unquoteHashlinePath(QString const& text)
{
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front())
        return text.mid(1, text.size() - 2);
    return text;
}

bool containsRecognizableHashlineOperations(QString const& text)
{
    static QRegularExpression const lineBreak(QStringLiteral("\r\n|\n"));
    for (QString const& line : text.split(lineBreak))
        if (tryParseHunkHeader(line))
            return true;
    return false;
}

} // namespace tessarin::agent_harness

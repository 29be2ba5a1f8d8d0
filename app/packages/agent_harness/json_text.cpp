#include "app/packages/agent_harness/json_text.h"

#include "app/packages/agent_harness/provider_errors.h"

#include <QStringDecoder>
#include <charconv>

namespace tessarin::agent_harness {

namespace {

    constexpr char16_t kReplacement = 0xFFFD;

    bool isHigh(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
    bool isLow(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

    // UTF-8 of a code point; a lone surrogate gets the same three-byte form as any other unit
    // of its range (the form jsonText recognises).
    void appendUtf8(std::string& out, char32_t c)
    {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }

    class Reader {
    public:
        Reader(QStringView text, LoneSurrogates lone)
            : m_text(text)
            , m_lone(lone)
        {
        }

        Json read()
        {
            skipSpace();
            if (atEnd())
                fail(QStringLiteral("expected a value, found the end of the text"));
            Json value = readValue(0);
            skipSpace();
            if (!atEnd())
                fail(QStringLiteral("unexpected text after the value"));
            return value;
        }

    private:
        bool atEnd() const { return m_at >= m_text.size(); }
        char16_t peek() const { return atEnd() ? 0 : m_text[m_at].unicode(); }

        [[noreturn]] void fail(QString const& what) const
        {
            // Line and column of the offending character, both counted from 1; the column in
            // UTF-16 units as the text is held.
            qsizetype line = 1;
            qsizetype lineStart = 0;
            for (qsizetype i = 0; i < m_at && i < m_text.size(); ++i) {
                if (m_text[i] == QLatin1Char('\n')) {
                    ++line;
                    lineStart = i + 1;
                }
            }
            throw FormatError(QStringLiteral("%1 at line %2, column %3").arg(what).arg(line).arg(m_at - lineStart + 1));
        }

        QString found() const
        {
            if (atEnd())
                return QStringLiteral("the end of the text");
            char16_t const c = peek();
            if (c < 0x20)
                return QStringLiteral("a control character");
            return QStringLiteral("\"%1\"").arg(QChar(c));
        }

        void skipSpace()
        {
            while (!atEnd()) {
                char16_t const c = peek();
                if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                    return;
                ++m_at;
            }
        }

        void expect(char16_t c, char const* what)
        {
            if (peek() != c)
                fail(QStringLiteral("expected %1, found %2").arg(QLatin1String(what), found()));
            ++m_at;
        }

        Json readValue(int depth)
        {
            switch (peek()) {
            case '{':
                return readObject(depth + 1);
            case '[':
                return readArray(depth + 1);
            case '"':
                return Json(readString());
            case 't':
                readWord(u"true");
                return Json(true);
            case 'f':
                readWord(u"false");
                return Json(false);
            case 'n':
                readWord(u"null");
                return Json(nullptr);
            default:
                if (peek() == '-' || (peek() >= '0' && peek() <= '9'))
                    return readNumber();
                fail(QStringLiteral("expected a value, found %1").arg(found()));
            }
        }

        void checkDepth(int depth)
        {
            if (depth > kMaxJsonDepth)
                fail(QStringLiteral("JSON nests deeper than %1 levels").arg(kMaxJsonDepth));
        }

        Json readObject(int depth)
        {
            checkDepth(depth);
            ++m_at;
            Json object = Json::object();
            skipSpace();
            if (peek() == '}') {
                ++m_at;
                return object;
            }
            for (;;) {
                skipSpace();
                if (peek() != '"')
                    fail(QStringLiteral("expected a name in quotes, found %1").arg(found()));
                std::string key = readString();
                skipSpace();
                expect(':', "\":\" after the name");
                skipSpace();
                object[std::move(key)] = readValue(depth);
                skipSpace();
                if (peek() == ',') {
                    ++m_at;
                    continue;
                }
                expect('}', "\",\" or \"}\"");
                return object;
            }
        }

        Json readArray(int depth)
        {
            checkDepth(depth);
            ++m_at;
            Json array = Json::array();
            skipSpace();
            if (peek() == ']') {
                ++m_at;
                return array;
            }
            for (;;) {
                skipSpace();
                array.push_back(readValue(depth));
                skipSpace();
                if (peek() == ',') {
                    ++m_at;
                    continue;
                }
                expect(']', "\",\" or \"]\"");
                return array;
            }
        }

        void readWord(char16_t const* word)
        {
            qsizetype const start = m_at;
            for (auto const* c = word; *c; ++c) {
                if (peek() != *c) {
                    m_at = start;
                    fail(QStringLiteral("expected a value, found %1").arg(found()));
                }
                ++m_at;
            }
        }

        Json readNumber()
        {
            qsizetype const start = m_at;
            bool integral = true;
            auto digits = [&] {
                qsizetype const from = m_at;
                while (peek() >= '0' && peek() <= '9')
                    ++m_at;
                return m_at > from;
            };
            if (peek() == '-')
                ++m_at;
            if (peek() == '0') {
                ++m_at;
            } else if (!digits()) {
                fail(QStringLiteral("expected a digit, found %1").arg(found()));
            }
            if (peek() == '.') {
                integral = false;
                ++m_at;
                if (!digits())
                    fail(QStringLiteral("expected a digit after the decimal point, found %1").arg(found()));
            }
            if (peek() == 'e' || peek() == 'E') {
                integral = false;
                ++m_at;
                if (peek() == '+' || peek() == '-')
                    ++m_at;
                if (!digits())
                    fail(QStringLiteral("expected a digit in the exponent, found %1").arg(found()));
            }
            std::string ascii;
            ascii.reserve(std::size_t(m_at - start));
            for (qsizetype i = start; i < m_at; ++i)
                ascii += char(m_text[i].unicode());
            char const* first = ascii.data();
            char const* last = ascii.data() + ascii.size();
            if (integral) {
                if (ascii.front() == '-') {
                    std::int64_t value = 0;
                    if (std::from_chars(first, last, value).ec == std::errc())
                        return Json(value);
                } else {
                    std::uint64_t value = 0;
                    if (std::from_chars(first, last, value).ec == std::errc())
                        return Json(value);
                }
            }
            double value = 0;
            auto const result = std::from_chars(first, last, value);
            if (result.ec == std::errc::result_out_of_range) {
                // Too small a magnitude is zero; too large a one cannot be held and written out.
                bool const tiny = ascii.find("e-") != std::string::npos || ascii.find("E-") != std::string::npos;
                if (!tiny) {
                    m_at = start;
                    fail(QStringLiteral("number out of range"));
                }
                value = ascii.front() == '-' ? -0.0 : 0.0;
            }
            return Json(value);
        }

        char16_t readHex4()
        {
            char16_t value = 0;
            for (int i = 0; i < 4; ++i) {
                char16_t const c = peek();
                int digit = -1;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                if (digit < 0)
                    fail(QStringLiteral("expected four hexadecimal digits after \\u, found %1").arg(found()));
                value = char16_t(value * 16 + digit);
                ++m_at;
            }
            return value;
        }

        // One UTF-16 unit of the string, escapes decoded; `escaped` tells whether it came as
        // an escape.
        char16_t readUnit()
        {
            char16_t const c = peek();
            if (c != '\\') {
                ++m_at;
                return c;
            }
            ++m_at;
            char16_t const e = peek();
            ++m_at;
            switch (e) {
            case '"':
                return '"';
            case '\\':
                return '\\';
            case '/':
                return '/';
            case 'b':
                return '\b';
            case 'f':
                return '\f';
            case 'n':
                return '\n';
            case 'r':
                return '\r';
            case 't':
                return '\t';
            case 'u':
                return readHex4();
            default:
                --m_at;
                fail(QStringLiteral("expected an escape after the backslash, found %1").arg(found()));
            }
        }

        bool atStringUnit() const { return !atEnd() && peek() != '"' && peek() >= 0x20; }

        std::string readString()
        {
            ++m_at;
            std::string out;
            for (;;) {
                // Plain ASCII runs go straight through.
                while (!atEnd()) {
                    char16_t const c = peek();
                    if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\')
                        break;
                    out += char(c);
                    ++m_at;
                }
                if (atEnd())
                    fail(QStringLiteral("expected the closing quote, found the end of the text"));
                char16_t const c = peek();
                if (c == '"') {
                    ++m_at;
                    return out;
                }
                if (c < 0x20)
                    fail(QStringLiteral("expected the closing quote, found a control character (it must be escaped)"));
                char16_t const unit = readUnit();
                if (isHigh(unit)) {
                    qsizetype const afterHigh = m_at;
                    if (atStringUnit()) {
                        char16_t const next = readUnit();
                        if (isLow(next)) {
                            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(next) - 0xDC00));
                            continue;
                        }
                    }
                    m_at = afterHigh;
                    appendLone(out, unit);
                } else if (isLow(unit)) {
                    appendLone(out, unit);
                } else {
                    appendUtf8(out, unit);
                }
            }
        }

        void appendLone(std::string& out, char16_t unit)
        {
            appendUtf8(out, m_lone == LoneSurrogates::Keep ? char32_t(unit) : char32_t(kReplacement));
        }

        QStringView m_text;
        LoneSurrogates m_lone;
        qsizetype m_at = 0;
    };

    // Whether `value` holds the three-byte form of a surrogate unit (ED A0..BF xx).
    bool holdsSurrogateBytes(std::string const& value)
    {
        for (std::size_t i = 0; i + 1 < value.size(); ++i) {
            if (static_cast<unsigned char>(value[i]) == 0xED
                && (static_cast<unsigned char>(value[i + 1]) & 0xE0) == 0xA0)
                return true;
        }
        return false;
    }

    std::string replacedSurrogateBytes(std::string const& value)
    {
        return withoutLoneSurrogates(jsonText(value)).toStdString();
    }

} // namespace

Json readJsonText(QStringView text, LoneSurrogates lone) { return Reader(text, lone).read(); }

Json readJsonText(QByteArrayView utf8, LoneSurrogates lone)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString const text = decoder.decode(utf8);
    if (decoder.hasError())
        throw FormatError(QStringLiteral("The text is not valid UTF-8."));
    return readJsonText(QStringView(text), lone);
}

QString jsonText(std::string const& value)
{
    if (!holdsSurrogateBytes(value))
        return QString::fromStdString(value);
    QString out;
    out.reserve(qsizetype(value.size()));
    std::size_t plainFrom = 0;
    auto flushPlain = [&](std::size_t to) {
        if (to > plainFrom)
            out += QString::fromUtf8(value.data() + plainFrom, qsizetype(to - plainFrom));
    };
    for (std::size_t i = 0; i + 2 < value.size() + 0; ++i) {
        auto const b0 = static_cast<unsigned char>(value[i]);
        auto const b1 = static_cast<unsigned char>(value[i + 1]);
        auto const b2 = static_cast<unsigned char>(value[i + 2]);
        if (b0 == 0xED && (b1 & 0xE0) == 0xA0 && (b2 & 0xC0) == 0x80) {
            flushPlain(i);
            out += QChar(char16_t(0xD000 | ((b1 & 0x3F) << 6) | (b2 & 0x3F)));
            i += 2;
            plainFrom = i + 1;
        }
    }
    flushPlain(value.size());
    return out;
}

void replaceLoneSurrogates(Json& value)
{
    if (value.is_string()) {
        auto& text = value.get_ref<std::string&>();
        if (holdsSurrogateBytes(text))
            text = replacedSurrogateBytes(text);
    } else if (value.is_array()) {
        for (auto& element : value)
            replaceLoneSurrogates(element);
    } else if (value.is_object()) {
        bool keysHold = false;
        for (auto& [key, element] : value.items()) {
            keysHold = keysHold || holdsSurrogateBytes(key);
            replaceLoneSurrogates(element);
        }
        if (keysHold) {
            Json rebuilt = Json::object();
            for (auto& [key, element] : value.items())
                rebuilt[holdsSurrogateBytes(key) ? replacedSurrogateBytes(key) : key] = std::move(element);
            value = std::move(rebuilt);
        }
    }
}

bool hasLoneSurrogates(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t const u = text[i].unicode();
        if (isHigh(u) && i + 1 < text.size() && isLow(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (isHigh(u) || isLow(u))
            return true;
    }
    return false;
}

QString withoutLoneSurrogates(QStringView text)
{
    QString out = text.toString();
    for (qsizetype i = 0; i < out.size(); ++i) {
        char16_t const u = out[i].unicode();
        if (isHigh(u) && i + 1 < out.size() && isLow(out[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (isHigh(u) || isLow(u))
            out[i] = QChar(kReplacement);
    }
    return out;
}

} // namespace tessarin::agent_harness

// The harness's JSON reader: what it accepts, what it refuses and how it says so, and the
// lone surrogate halves that servers cutting text by UTF-16 units send.

#include "app/packages/agent_harness/json_text.h"
#include "app/packages/agent_harness/provider_errors.h"

#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    QString errorOf(QString const& text)
    {
        try {
            readJsonText(QStringView(text), LoneSurrogates::Keep);
        } catch (FormatError const& e) {
            return e.message();
        }
        return QStringLiteral("<accepted>");
    }

    TEST(JsonText, ReadsWhatTheLibraryReads)
    {
        // Every case must give the value nlohmann gives for the same text.
        char const* const cases[] = { R"({"a":1,"b":[true,false,null],"c":"x\"y\\z\/\b\f\n\r\t"})", "-0", "0", "-12",
            "18446744073709551615", "18446744073709551616", "-9223372036854775808", "1.5e3", "2E-2", "[]", "{}",
            R"({"dup":1,"dup":2,"next":3})", R"("\u00e9\u20ac\ud83d\ude00")", " \t\r\n[ 1 , 2 ] \n", "1e-400" };
        for (char const* text : cases) {
            Json const ours = readJsonText(QStringView(QString::fromUtf8(text)), LoneSurrogates::Replace);
            EXPECT_EQ(ours, Json::parse(text)) << text;
            EXPECT_EQ(ours.dump(), Json::parse(text).dump()) << text;
        }
    }

    TEST(JsonText, ErrorsSayWhatWasExpectedWithLineAndColumn)
    {
        struct Case {
            char const* text;
            char const* message;
        };
        Case const cases[] = {
            { "{not json}", "expected a name in quotes, found \"n\" at line 1, column 2" },
            { "{\"a\":1,\n \"b\":2,}", "expected a name in quotes, found \"}\" at line 2, column 8" },
            { "[1 2]", "expected \",\" or \"]\", found \"2\" at line 1, column 4" },
            { "", "expected a value, found the end of the text at line 1, column 1" },
            { "{\"a\":tru}", "expected a value, found \"t\" at line 1, column 6" },
            { "\"open", "expected the closing quote, found the end of the text at line 1, column 6" },
            { "\"a\tb\"",
                "expected the closing quote, found a control character (it must be escaped) at line 1, column 3" },
            { "\"\\x\"", "expected an escape after the backslash, found \"x\" at line 1, column 3" },
            { "\"\\u12\"", "expected four hexadecimal digits after \\u, found \"\"\" at line 1, column 6" },
            { "01", "unexpected text after the value at line 1, column 2" },
            { "-", "expected a digit, found the end of the text at line 1, column 2" },
            { "1.", "expected a digit after the decimal point, found the end of the text at line 1, column 3" },
            { "[1] x", "unexpected text after the value at line 1, column 5" },
            { "[1e400]", "number out of range at line 1, column 2" },
        };
        for (auto const& c : cases)
            EXPECT_EQ(errorOf(QString::fromUtf8(c.text)), QString::fromUtf8(c.message)) << c.text;
    }

    TEST(JsonText, NestingIsLimitedAtItsEdge)
    {
        auto nested = [](int depth) { return QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']')); };
        EXPECT_NO_THROW(readJsonText(QStringView(nested(kMaxJsonDepth)), LoneSurrogates::Replace));
        EXPECT_EQ(errorOf(nested(kMaxJsonDepth + 1)),
            QStringLiteral("JSON nests deeper than 256 levels at line 1, column 257"));
    }

    TEST(JsonText, LoneSurrogateHalvesAreKeptOrReplaced)
    {
        struct Case {
            char const* text;
            char16_t kept[4];
            char const* replaced;
        };
        Case const cases[] = {
            { R"("\ud83d")", { 0xD83D }, "\xEF\xBF\xBD" },
            { R"("\ude00")", { 0xDE00 }, "\xEF\xBF\xBD" },
            { R"("a\ud83dx")", { 'a', 0xD83D, 'x' }, "a\xEF\xBF\xBDx" },
            { R"("\ud83d\ud83d\ude00")", { 0xD83D, 0xD83D, 0xDE00 }, "\xEF\xBF\xBD\xF0\x9F\x98\x80" },
            { R"("\ude00\ud83d")", { 0xDE00, 0xD83D }, "\xEF\xBF\xBD\xEF\xBF\xBD" },
        };
        for (auto const& c : cases) {
            QString const text = QString::fromUtf8(c.text);
            Json const kept = readJsonText(QStringView(text), LoneSurrogates::Keep);
            EXPECT_EQ(jsonText(kept.get<std::string>()), QString::fromUtf16(c.kept)) << c.text;
            Json const replaced = readJsonText(QStringView(text), LoneSurrogates::Replace);
            EXPECT_EQ(replaced.get<std::string>(), std::string(c.replaced)) << c.text;
            Json writable = kept;
            replaceLoneSurrogates(writable);
            EXPECT_EQ(writable, replaced) << c.text;
            EXPECT_NO_THROW((void)writable.dump()) << c.text;
        }
        // Halves already in the text (joined deltas) read as the character they make.
        QString const joined = QStringLiteral("{\"q\":\"") + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral("\"}");
        EXPECT_EQ(readJsonText(QStringView(joined), LoneSurrogates::Replace)["q"], "\xF0\x9F\x98\x80");
        EXPECT_EQ(withoutLoneSurrogates(QString(QChar(0xD83D)) + QStringLiteral("a")), QStringLiteral("\uFFFDa"));
        EXPECT_FALSE(hasLoneSurrogates(QStringView(joined)));
    }

} // namespace
} // namespace tessarin::agent_harness

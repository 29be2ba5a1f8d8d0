#include "app/shared/richtext/richtext.h"

#include <gtest/gtest.h>

using namespace tessarin::richtext;
using tessarin::values::Json;

namespace {

Json parse(char const* text) { return Json::parse(text); }

TEST(RichTextDelta, NormalizePlainText)
{
    EXPECT_EQ(RichTextDelta::normalizePlainText(QStringLiteral("a\n\n")), QStringLiteral("a\n"));
    EXPECT_EQ(RichTextDelta::normalizePlainText(QString()), QString());
    EXPECT_EQ(RichTextDelta::normalizePlainText(QStringLiteral("a")), QStringLiteral("a"));
}

TEST(RichTextDelta, DecodeValidRefusesWhatIsNoDocument)
{
    char const* const refused[] = {
        "",
        "[]",
        "{}",
        "null",
        "not json",
        R"([{"retain":1}])",
        R"([{"insert":"a"},{"delete":1}])",
        R"([{"insert":5}])",
        R"(["a"])",
        R"([{"insert":"a","attributes":3}])",
        R"([{"insert":{}}])",
    };
    for (char const* text : refused)
        EXPECT_FALSE(RichTextDelta::decodeValid(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(RichTextDelta::decodeValid(std::nullopt));
    auto const valid = RichTextDelta::decodeValid(
        QStringLiteral(R"([{"insert":"a"},{"insert":{"image":"x.png"}},{"insert":"\n"}])"));
    ASSERT_TRUE(valid);
    EXPECT_EQ(valid->size(), 3u);
}

TEST(RichTextDelta, PlainTextOfDelta)
{
    EXPECT_EQ(RichTextDelta::plainTextOfDelta(parse(R"([{"insert":"a"},{"insert":{"image":"x"}},{"insert":"b\n"}])")),
        QStringLiteral("a\uFFFCb"));
    // The document always ends with a line break, which normalising removes again.
    EXPECT_EQ(RichTextDelta::plainTextOfDelta(parse(R"([{"insert":"a"}])")), QStringLiteral("a"));
    EXPECT_EQ(RichTextDelta::plainTextOfDelta(parse(R"([{"insert":"a\n\n"}])")), QStringLiteral("a\n"));
    EXPECT_EQ(RichTextDelta::plainTextOfDelta(parse("[]")), QString());
    EXPECT_EQ(RichTextDelta::plainTextOfDelta(parse(R"({"insert":"a"})")), QString());
}

TEST(RichTextDelta, ResolveInitialDelta)
{
    QString const stored = QStringLiteral(R"([{"insert":"Pasal"},{"insert":"\n"}])");
    EXPECT_EQ(RichTextDelta::resolveInitialDelta(stored, QStringLiteral("Pasal")), parse(stored.toUtf8().constData()));
    EXPECT_EQ(RichTextDelta::resolveInitialDelta(stored, QString()), parse(stored.toUtf8().constData()));
    EXPECT_EQ(RichTextDelta::resolveInitialDelta(stored, QStringLiteral("Pasal satu")),
        parse(R"([{"insert":"Pasal satu"},{"insert":"\n"}])"));
    EXPECT_EQ(RichTextDelta::resolveInitialDelta(QStringLiteral("[]"), QStringLiteral("x")),
        parse(R"([{"insert":"x"},{"insert":"\n"}])"));
    Json const fromMarkdown = RichTextDelta::resolveInitialDelta(std::nullopt, QStringLiteral("**x**"));
    EXPECT_EQ(fromMarkdown, parse(R"([{"insert":"x","attributes":{"bold":true}},{"insert":"\n"}])"));
}

TEST(RichTextDelta, PlainTextToDelta)
{
    EXPECT_EQ(RichTextDelta::plainTextToDelta(QStringLiteral("satu\n\ndua")),
        parse(R"([{"insert":"satu"},{"insert":"\n"},{"insert":"\n"},{"insert":"dua"},{"insert":"\n"}])"));
    EXPECT_EQ(RichTextDelta::plainTextToDelta(QStringLiteral("satu\n")),
        parse(R"([{"insert":"satu"},{"insert":"\n"},{"insert":"\n"}])"));
    EXPECT_EQ(RichTextDelta::plainTextToDelta(QString()), parse(R"([{"insert":"\n"}])"));
}

TEST(RichTextDelta, EnsureTrailingNewline)
{
    struct Case {
        char const* ops;
        std::size_t size;
    };
    Case const cases[] = {
        { "[]", 1 },
        { R"([{"insert":"a\n"}])", 1 },
        { R"([{"insert":"a"}])", 2 },
        { R"([{"insert":{"image":"x"}}])", 2 },
        { R"([1])", 2 },
    };
    for (auto const& c : cases) {
        Json ops = parse(c.ops);
        RichTextDelta::_ensureTrailingNewline(ops);
        EXPECT_EQ(ops.size(), c.size) << c.ops;
        EXPECT_TRUE(ops.back()["insert"].is_string() && ops.back()["insert"].get<std::string>().ends_with('\n'))
            << c.ops;
    }
}

TEST(RichTextDelta, LooksLikeMarkdown)
{
    struct Case {
        char16_t const* text;
        bool markdown;
    };
    Case const cases[] = {
        { u"# Judul", true },
        { u"teks\n## Judul", true },
        { u"####### tujuh", false },
        { u"#judul", false },
        { u"  - butir", true },
        { u"teks\n\u3000* butir", true },
        { u"teks - bukan butir", false },
        { u"> kutipan", true },
        { u"a ** b", true },
        { u"a__b", true },
        { u"file_name_v2.txt", true },
        { u"a * b", false },
        { u"*tebal\nx*", false },
        { u"*miring*", true },
        { u"a `kode`", true },
        { u"~~coret~~", true },
        { u"~ kira-kira", false },
        { u"[tautan](https://contoh.id)", true },
        { u"[](x)", false },
        { u"[a](", false },
        { u"[a]()", false },
        { u"[a] (b)", false },
        { u"[a\nb](c\nd)", true },
        { u"Kalimat biasa tanpa tanda apa pun.", false },
        { u"", false },
    };
    for (auto const& c : cases)
        EXPECT_EQ(RichTextDelta::looksLikeMarkdown(QString::fromUtf16(c.text)), c.markdown)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(RichTextDelta, MarkdownToDelta)
{
    EXPECT_EQ(RichTextDelta::markdownToDelta(QStringLiteral("**kata**")),
        parse(R"([{"insert":"kata","attributes":{"bold":true}},{"insert":"\n"}])"));
    EXPECT_EQ(RichTextDelta::markdownToDelta(QString()), parse(R"([{"insert":"\n"}])"));
    EXPECT_EQ(RichTextDelta::markdownToDelta(QStringLiteral("biasa saja")),
        parse(R"([{"insert":"biasa saja"},{"insert":"\n"}])"));

    Json const ops = RichTextDelta::markdownToDelta(
        QStringLiteral("# Judul\n\n- satu *dua*\n- [tiga](https://t.id)\n\n> kutip `k` ~~c~~"));
    Json const expected = parse(R"([
        {"insert":"Judul"},{"insert":"\n","attributes":{"header":1}},
        {"insert":"satu "},{"insert":"dua","attributes":{"italic":true}},{"insert":"\n","attributes":{"list":"bullet"}},
        {"insert":"tiga","attributes":{"link":"https://t.id"}},{"insert":"\n","attributes":{"list":"bullet"}},
        {"insert":"kutip "},{"insert":"k","attributes":{"code":true}},{"insert":" "},{"insert":"c","attributes":{"strike":true}},
        {"insert":"\n","attributes":{"blockquote":true}}])");
    EXPECT_EQ(ops, expected) << ops.dump();
    EXPECT_TRUE(DeltaDocument::fromOps(ops));
}

TEST(RichTextDelta, MarkdownTablesCodeAndBreaks)
{
    Json const ops = RichTextDelta::markdownToDelta(
        QStringLiteral("| a | b |\n|---|---|\n| 1 | 2 |\n\n```\nx\ny\n```\nbaris  \nkeras"));
    Json const expected = parse(R"([
        {"insert":"a | b\n1 | 2\nx"},{"insert":"\n","attributes":{"code-block":true}},
        {"insert":"y"},{"insert":"\n","attributes":{"code-block":true}},
        {"insert":"baris\nkeras\n"}])");
    EXPECT_EQ(ops, expected) << ops.dump();
}

TEST(RichTextDelta, MarkdownToDeltaOnDeepNestingAndOddInput)
{
    // Thousands of nested quotes and list items walk without recursion.
    QString deep = QString(20000, QLatin1Char('>')) + QStringLiteral(" a");
    Json ops = RichTextDelta::markdownToDelta(deep);
    EXPECT_TRUE(DeltaDocument::fromOps(ops));
    QString lists;
    for (int i = 0; i < 2000; ++i)
        lists += QString(i * 2, QLatin1Char(' ')) + QStringLiteral("- x\n");
    EXPECT_TRUE(DeltaDocument::fromOps(RichTextDelta::markdownToDelta(lists)));
    // Unpaired surrogates and NULs are replaced, never passed on as broken UTF-8.
    QString odd = QStringLiteral("**a") + QChar(0xD800) + QChar(0) + QStringLiteral("**");
    Json const result = RichTextDelta::markdownToDelta(odd);
    EXPECT_TRUE(DeltaDocument::fromOps(result));
    EXPECT_NO_THROW((void)result.dump());
}

} // namespace

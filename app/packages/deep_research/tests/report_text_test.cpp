#include "app/packages/deep_research/errors.h"
#include "app/packages/deep_research/report_text.h"

#include <gtest/gtest.h>

using namespace tessarin::deep_research;

namespace {

QString sep() { return QString(QChar(0xFF5C)); }

SectionSpec sub(QString id, QString title, QString parentId, QString parentTitle)
{
    return SectionSpec { std::move(id), std::move(title), {}, std::move(parentId), std::move(parentTitle), 3 };
}

QString patches(QString json)
{
    return QStringLiteral("<!-- PATCHES -->\n") + json + QStringLiteral("\n<!-- END PATCHES -->");
}

QString errorOf(std::function<void()> const& f)
{
    try {
        f();
    } catch (DeepResearchException const& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(ReportTitle, TakesTheResearchSentence)
{
    std::pair<QString, QString> const cases[] = {
        { "please help me research the tax regime of X. Focus on Y.", "The tax regime of X" },
        { "What changed in 2024? Analyze the new rules.", "The new rules" },
        { "Compare A and B", "Compare A and B" },
        { "", "Deep Research Report" },
        { "  investigate   land law!!  ", "Land law" },
        { "...", "Deep Research Report" },
        { "研究税法。请分析。", "研究税法。请分析" },
    };
    for (auto const& [question, title] : cases)
        EXPECT_EQ(reportTitle(question), title) << question.toStdString();
}

TEST(ReportTitle, LongTitlesAreCut)
{
    QString const question = QString(176, u'a') + QStringLiteral(" ") + QString(23, u'b');
    QString const title = reportTitle(question);
    EXPECT_EQ(title, u'A' + QString(175, u'a') + QStringLiteral("..."));
}

TEST(AssembleReport, WritesParentHeadingsOnceAndStripsIds)
{
    QList<SectionSpec> const sections { sub("S1.1", "One", "S1", "First"), sub("S1.2", "Two", "S1", "First"),
        sub("S2.1", "Three", "S2", "Second") };
    QHash<QString, QString> const texts { { "S1.1", "### S1.1: One\nBody\n### S1.1: One" },
        { "S2.1", "### S2.1 | Three\nMore" } };
    EXPECT_EQ(assembleReport("Research the law.", sections, texts),
        "# The law\n\n## S1" + sep() + "First\n\n### S1.1: One\nBody\n### S1.1: One\n\n\n\n## S2" + sep()
            + "Second\n\n### S2.1 | Three\nMore\n");
    EXPECT_EQ(assembleReport("Research the law.", sections, texts, true),
        "# The law\n\n## First\n\n### One\nBody\n### S1.1: One\n\n\n\n## Second\n\n### Three\nMore\n");
}

TEST(ParseSectionOutput, ChecksEnvelopeHeadingAndTitle)
{
    SectionSpec const spec = sub("S1.2", "Title", "S1", "P");
    auto wrap = [](QString body) { return "<!--SECTION-->\n" + body + "\n<!-- END SECTION -->"; };
    EXPECT_EQ(parseSectionOutput(wrap("intro\n### S1.2" + sep() + "Title\ntext\n#### deeper"), spec),
        "intro\n### S1.2" + sep() + "Title\ntext\n#### deeper\n");
    EXPECT_EQ(parseSectionOutput("### S1.2 | Title  \nx", spec, true), "### S1.2 | Title  \nx\n");
    std::pair<QString, QString> const failures[] = {
        { "### S1.2｜Title", "S1.2 output is missing SECTION markers" },
        { wrap("### S1.2｜Title\n### S1.3｜X"), "S1.2 output must contain exactly its H3" },
        { wrap("no heading"), "S1.2 output must contain exactly its H3" },
        { wrap("### S1.3｜X"), "S1.2 output must contain exactly its assigned H3" },
        { wrap("### S1.2｜Other title"), "S1.2 changed its assigned title" },
    };
    for (auto const& [output, error] : failures)
        EXPECT_EQ(errorOf([&] { parseSectionOutput(output, spec); }), error) << output.toStdString();
}

TEST(SubsectionBlocks, FollowTheirParentOnly)
{
    QString const text = "## S1｜One\n### S1.1｜A\nbody a\n## S2｜Two\n### S1.4｜Stray\n### S2.1｜B\nbody b\n";
    auto const blocks = subsectionBlocks(text);
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0].id, "S1.1");
    EXPECT_EQ(blocks[0].block, "### S1.1｜A\nbody a\n");
    EXPECT_EQ(blocks[0].parentTitle, "One");
    EXPECT_EQ(blocks[1].id, "S2.1");
    EXPECT_EQ(blocks[1].heading(), "### S2.1｜B");
}

TEST(ApplyExactPatches, AppliesCountedReplacements)
{
    EXPECT_EQ(applyExactPatches("a x b x c", patches(R"({"patches":[{"old":"x","new":"y","expected_count":2}]})")),
        "a y b y c");
    EXPECT_EQ(
        applyExactPatches("one two", patches(R"({"patches":[{"old":"one","new":""},{"old":"two","new":"2"}]})")), " 2");
    EXPECT_EQ(replaceCount("aaa", "a", "b", 2), "bba");
    EXPECT_EQ(countOccurrences("aaaa", "aa"), 2);
}

TEST(ApplyExactPatches, RejectsWithTheFirstFailure)
{
    QString const artifact = "alpha beta beta gamma";
    std::pair<QString, QString> const cases[] = {
        { "no envelope", "repair output is missing PATCHES markers" },
        { patches("[1]"), "repair patch must be a JSON object" },
        { patches(R"({"patches":[]})"), "repair patch must contain 1..8 patches" },
        { patches(R"({"patches":[1,2,3,4,5,6,7,8,9]})"), "repair patch must contain 1..8 patches" },
        { patches(R"({"patches":[1]})"), "patch 1 is not an object" },
        { patches(R"({"patches":[{"old":"alpha","new":"alpha"}]})"), "P1 must make one non-empty exact replacement" },
        { patches(R"({"patches":[{"id":"A","old":"alpha","new":"x"},{"id":"B","old":"alpha","new":"y"}]})"),
            "B duplicates an earlier anchor" },
        { patches(R"({"patches":[{"old":"alpha","new":"x","expected_count":101}]})"),
            "P1 expected_count must be between 1 and 100" },
        { patches(R"({"patches":[{"old":"beta","new":"x"}]})"), "P1 anchor count does not match expected_count=1" },
        { patches(R"({"patches":[{"old":"beta","new":"x","expected_count":"two"}]})"),
            "P1 anchor count does not match expected_count=1" },
        { patches(R"({"patches":[{"old":"alpha","new":"gamma"},{"old":"gamma","new":"z"}]})"),
            "P2 anchor changed before application" },
    };
    for (auto const& [answer, error] : cases)
        EXPECT_EQ(errorOf([&] { applyExactPatches(artifact, answer); }), error) << answer.toStdString();
    EXPECT_TRUE(
        errorOf([&] { applyExactPatches(artifact, patches("{oops")); }).startsWith("repair patch is not valid JSON: "));
    EXPECT_TRUE(errorOf([&] {
        applyExactPatches(artifact, patches(QString(100, u'[') + QString(100, u']')));
    }).startsWith("repair patch is not valid JSON: "));
}

TEST(ApplyExactPatches, EnforcesTheSparseLimits)
{
    QString const row = QStringLiteral("123456789\n");
    QString const small = "anchor\n" + row.repeated(999) + "end";
    ASSERT_EQ(small.size(), 10000);
    auto grow = [](int extra) {
        return patches(QStringLiteral(R"({"patches":[{"old":"anchor","new":"anchor%1"}]})").arg(QString(extra, u'y')));
    };
    EXPECT_NO_THROW(applyExactPatches(small, grow(2048)));
    EXPECT_EQ(errorOf([&] { applyExactPatches(small, grow(2049)); }),
        "repair patch expands the artifact beyond the sparse-repair limit");
    QString const large = "anchor\n" + row.repeated(1999) + "end";
    EXPECT_NO_THROW(applyExactPatches(large, grow(4000)));
    EXPECT_EQ(errorOf([&] { applyExactPatches(large, grow(4001)); }),
        "repair patch expands the artifact beyond the sparse-repair limit");

    QString lines;
    for (int i = 0; i < 100; ++i)
        lines += QStringLiteral("line %1 of the report\n").arg(i);
    QString const rewrite = patches(R"({"patches":[{"old":"line","new":"row","expected_count":100}]})");
    EXPECT_EQ(errorOf([&] { applyExactPatches(lines, rewrite); }),
        "repair patch changes too much content for a sparse transaction");
}

TEST(SimilarityRatio, MatchesLinesAndLengths)
{
    EXPECT_DOUBLE_EQ(similarityRatio("a\nb", "a\nc"), 0.75);
    EXPECT_DOUBLE_EQ(similarityRatio("x", ""), 0.0);
    EXPECT_DOUBLE_EQ(similarityRatio("same", "same"), 1.0);
    // Lines are used up once matched; the trailing empty line counts.
    EXPECT_DOUBLE_EQ(similarityRatio("a\na\n", "a\nb\nb"), (2.0 * 1 / 6 + 4.0 / 5) / 2);
}

TEST(EscapeRegExp, EscapesEveryMetacharacter)
{
    EXPECT_EQ(escapeRegExp(R"(a.b*c\d|e(f)[g]{h}^$+?)"), R"(a\.b\*c\\d\|e\(f\)\[g\]\{h\}\^\$\+\?)");
}

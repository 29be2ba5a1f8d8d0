#include "app/packages/deep_research/errors.h"
#include "app/packages/deep_research/plan_format.h"
#include "app/packages/deep_research/research_agent.h"
#include "app/packages/deep_research/testing/fakes.h"
#include "app/platform/async/wait.h"

#include <gtest/gtest.h>

using namespace tessarin::deep_research;
using namespace tessarin::deep_research::testing;

namespace {

QString const kHeadings = "#### What to Cover\nscope\n#### Research Questions\nq\n#### Required Entities / Cases\ne\n"
                          "#### Source Leads\nl\n";

// A valid plan: `sections` main sections with `perSection` subsections each.
QString plan(int sections = 2, int perSection = 3)
{
    QString text = "# ReportSpec\n\n";
    for (int s = 1; s <= sections; ++s) {
        text += QStringLiteral("## S%1｜Section %1\n").arg(s);
        for (int n = 1; n <= perSection; ++n)
            text += QStringLiteral("### S%1.%2｜Topic %1.%2\n").arg(s).arg(n) + kHeadings;
    }
    return text;
}

QString bundle(QString const& text, QString const& name = "research_spec.md")
{
    return "<!-- FILE: " + name + " -->\n" + text + "<!-- END FILE -->\n";
}

QStringList errorsOf(QString const& text, int most = 12) { return parseAndValidateBundle(bundle(text), most).errors; }

} // namespace

TEST(PlanValidation, AcceptsAWellFormedPlan)
{
    EXPECT_EQ(errorsOf(plan()), QStringList {});
    // Other separators, other letter case and the Chinese literals are all accepted.
    QString text = plan();
    text.replace("## S1｜", "## S1 | ").replace("## S2｜", "## S2: ");
    text.replace("#### What to Cover", "#### what to cover  ").replace("#### Source Leads", "#### 来源线索");
    text.replace("#### Required Entities / Cases", "#### 必需实体与案例");
    EXPECT_EQ(errorsOf(text), QStringList {});
}

TEST(PlanValidation, ReportsEachDefect)
{
    struct Case {
        QString text;
        QStringList errors;
    };
    QString missingCover = plan();
    missingCover.replace(missingCover.indexOf("#### What to Cover"), 18, "**What to Cover**");
    Case const cases[] = {
        { QString(plan()).replace("# ReportSpec", "# Plan"),
            { "research_spec.md must begin its outline with `# ReportSpec`" } },
        { QString(plan()).replace("S2", "S3"), { "section IDs must be consecutive S1, S2, ..." } },
        { QString(plan(2, 3)).replace("S1.3｜", "S1.4｜"), { "S1 subsection IDs must be consecutive from S1.1" } },
        { plan(1, 5), { "ReportSpec must contain at least 6 substantive subsections, found 5" } },
        { "# ReportSpec\n## S1｜Only\n",
            { "ReportSpec has no `### S1.1｜...` subsections", "S1 has no substantive subsections" } },
        { "# ReportSpec\n",
            { "ReportSpec has no `## S1｜...` main sections", "ReportSpec has no `### S1.1｜...` subsections" } },
        { plan(3, 5), { "ReportSpec must contain at most 12 subsections, found 15" } },
        { plan() + "## S1｜Again\n",
            { "ReportSpec contains duplicate section IDs", "section IDs must be consecutive S1, S2, ..." } },
        { plan(2, 3) + "### S3.1｜Orphan\n" + kHeadings, { "S3.1 has no matching parent main section" } },
        { missingCover, { "S1.1 is missing What to Cover" } },
        { plan() + "# Rowbook\n## F1｜Row\n",
            { "do not create a separate Rowbook; embed research questions under each subsection" } },
    };
    for (auto const& c : cases)
        EXPECT_EQ(errorsOf(c.text), c.errors) << c.text.toStdString();
}

TEST(PlanValidation, MissingMarkersAreTheOnlyError)
{
    auto const parsed = parseAndValidateBundle(plan(), 12);
    EXPECT_TRUE(parsed.documents.isEmpty());
    EXPECT_EQ(parsed.errors, QStringList { "terminal answer is missing file markers for: [research_spec.md]" });
    EXPECT_EQ(
        validatePlanningBundle({}, 12, "research_spec.write.md"), QStringList { "missing research_spec.write.md" });
    // A later file of the same name replaces the earlier one.
    auto const docs = parsePlanningBundle(bundle("old") + bundle("  new  ", "RESEARCH_SPEC.md"), "research_spec.md");
    EXPECT_EQ(docs.value("research_spec.md"), "new\n");
}

TEST(PlanFormat, CompilesAnyAnswerIntoOneFile)
{
    QString const answer = "```markdown\nnotes\n# ReportSpec\n## S1 | A\n### S1.1: B\n## S2:C\n```";
    EXPECT_EQ(compilePlanningSubmission(answer),
        "<!-- FILE: research_spec.md -->\n# ReportSpec\n## S1｜A\n### S1.1｜B\n## S2｜C\n<!-- END FILE -->\n");
    EXPECT_EQ(compilePlanningSubmission(bundle("# ReportSpec\n## S1|A", "research_spec.write.md") + "tail"),
        "<!-- FILE: research_spec.md -->\n# ReportSpec\n## S1｜A\n<!-- END FILE -->\n");
}

TEST(PlanFormat, ParsesSubsectionsOrFallsBackToSections)
{
    auto const spec = parseResearchSpec(plan(2, 3) + "# Rowbook\n## F1｜Row one\nx\n## F2: Row two\n");
    ASSERT_EQ(spec.sections.size(), 6);
    EXPECT_EQ(spec.sections[3].id, "S2.1");
    EXPECT_EQ(spec.sections[3].parentTitle, "Section 2");
    EXPECT_EQ(spec.rowbook.keys(), (QStringList { "F1", "F2" }));
    EXPECT_EQ(spec.rowbook.value("F1"), "## F1｜Row one\nx\n");

    auto const flat = parseResearchSpec("# ReportSpec\n## S1｜One\nbody\n## S2｜Two\n");
    ASSERT_EQ(flat.sections.size(), 2);
    EXPECT_EQ(flat.sections[1].level, 2);
    EXPECT_EQ(flat.sections[1].heading(), "## S2｜Two");
    EXPECT_EQ(flat.sections[0].block, "## S1｜One\nbody\n");
}

TEST(PlanFormat, HighPriorityLeadsMustBeAccountedFor)
{
    EXPECT_EQ(highPriorityLeadErrors("see hp2, HP10 and HP2 again", "absorbed HP2"),
        QStringList { "high-priority Critic lead HP10 was neither absorbed nor explicitly rejected" });
    EXPECT_EQ(highPriorityLeadErrors("HP10 HP9", ""),
        (QStringList { "high-priority Critic lead HP9 was neither absorbed nor explicitly rejected",
            "high-priority Critic lead HP10 was neither absorbed nor explicitly rejected" }));
}

class PlanRepair : public ::testing::Test {
protected:
    std::shared_ptr<FakeLlm> model = std::make_shared<FakeLlm>();
    ResearchAgent agent { std::make_shared<DeepResearchCancelToken>(), [](DeepResearchEvent) {}, "Reviser",
        std::make_shared<RecordingLlm>(model), DeepResearchOptions {}, "system", std::make_shared<FakeToolbox>() };
    QStringList warnings;

    RepairedBundle repair(QString const& text, int attempts)
    {
        auto const errors = parseAndValidateBundle(text, 12).errors;
        return tessarin::async::waitForTask(repairPlanningBundle(
            errors, attempts, 12, [this](QString const& w) { warnings << w; }, "question", text, agent,
            "research_spec.md"));
    }
};

TEST_F(PlanRepair, AdoptsPatchesThatReduceErrors)
{
    QString const broken = bundle(QString(plan()).replace("#### Source Leads\nl\n### S1.2", "### S1.2"));
    model->script.push_back(
        textReply("<!-- PATCHES -->{\"patches\":[{\"old\":\"nothing here\",\"new\":\"x\"}]}<!-- END PATCHES -->"));
    EXPECT_EQ(repair(broken, 1).errors, QStringList { "S1.1 is missing Source Leads" });
    EXPECT_EQ(warnings,
        QStringList { "Planning repair attempt 1 rejected: P1 anchor count does not match expected_count=1" });

    warnings.clear();
    model->script.push_back(textReply(
        "<!-- PATCHES -->{\"patches\":[{\"old\":\"Section 1\\n\",\"new\":\"Section One\\n\"}]}<!-- END PATCHES -->"));
    model->script.push_back(textReply(
        "<!-- PATCHES -->{\"patches\":[{\"old\":\"e\\n### S1.2\",\"new\":\"e\\n#### Source Leads\\nl\\n### S1.2\"}]}"
        "<!-- END PATCHES -->"));
    auto const repaired = repair(broken, 2);
    EXPECT_EQ(warnings, QStringList { "Planning repair attempt 1 did not reduce validation errors." });
    EXPECT_EQ(repaired.errors, QStringList {});
    EXPECT_EQ(repaired.raw, bundle(plan()));
    EXPECT_TRUE(model->requests.last().messages.last().content.contains("- S1.1 is missing Source Leads\n"));
}

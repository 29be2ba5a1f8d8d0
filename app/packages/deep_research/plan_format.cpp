#include "app/packages/deep_research/plan_format.h"

#include "app/packages/deep_research/ecma_regex.h"
#include "app/packages/deep_research/errors.h"
#include "app/packages/deep_research/report_text.h"
#include "app/packages/deep_research/research_agent.h"

#include <QSet>

#include <algorithm>

namespace tessarin::deep_research {

namespace {

    constexpr auto kMultiLine = QRegularExpression::MultilineOption;
    constexpr auto kCaseless = QRegularExpression::CaseInsensitiveOption;
    constexpr int kMinimumSubsections = 6;
    constexpr int kRepairOutputLimit = 8000;

    QRegularExpression const& reportSpecHeadingRe()
    {
        static QRegularExpression const re = ecmaRegex(QStringLiteral("^#\\s+ReportSpec\\s*$"), kMultiLine | kCaseless);
        return re;
    }

    QRegularExpression const& rowbookHeadingRe()
    {
        static QRegularExpression const re = ecmaRegex(QStringLiteral("^#\\s+Rowbook\\s*$"), kMultiLine | kCaseless);
        return re;
    }

    struct RequiredHeading {
        QRegularExpression re;
        QString name;
    };

    // The four H4 headings every subsection must carry, each in its accepted literals.
    QList<RequiredHeading> const& requiredHeadings()
    {
        static QList<RequiredHeading> const headings = [] {
            auto heading = [](QString const& literals, QString const& name) {
                return RequiredHeading { ecmaRegex(
                                             QStringLiteral("^####\\s+(?:") + literals + QStringLiteral(")[ \\t]*$"),
                                             kMultiLine | kCaseless),
                    name };
            };
            return QList<RequiredHeading> {
                heading(QStringLiteral("What to Cover|内容范围"), QStringLiteral("What to Cover")),
                heading(QStringLiteral("Research Questions|研究问题"), QStringLiteral("Research Questions")),
                heading(QStringLiteral("Required Entities / Cases|Required Entities/Cases|Required Entities & Cases|"
                                       "必需实体 / 案例|必需实体/案例|必需实体与案例"),
                    QStringLiteral("Required Entities / Cases")),
                heading(QStringLiteral("Source Leads|来源线索"), QStringLiteral("Source Leads")),
            };
        }();
        return headings;
    }

    QString withLineBreak(QString const& text) { return text.trimmed() + u'\n'; }

    QStringList capturedIds(QRegularExpression const& re, QString const& text)
    {
        QStringList ids;
        for (auto const& match : allMatches(re, text))
            ids << match.captured(1);
        return ids;
    }

    bool hasDuplicates(QStringList const& ids) { return QSet<QString>(ids.cbegin(), ids.cend()).size() != ids.size(); }

    // True when the ordinals read 1, 2, ..., n.
    bool isCounting(QList<int> const& ordinals)
    {
        for (qsizetype i = 0; i < ordinals.size(); ++i) {
            if (ordinals[i] != i + 1)
                return false;
        }
        return true;
    }

    int leadNumber(QString const& id)
    {
        bool ok = false;
        int const number = id.mid(2).toInt(&ok);
        return ok ? number : 0;
    }

    QStringList leadIds(QString const& text)
    {
        static QRegularExpression const re = ecmaRegex(QStringLiteral("\\bHP\\d+\\b"), kCaseless);
        QStringList ids;
        for (auto const& match : allMatches(re, text)) {
            QString const id = match.captured(0).toUpper();
            if (!ids.contains(id))
                ids << id;
        }
        std::stable_sort(
            ids.begin(), ids.end(), [](QString const& a, QString const& b) { return leadNumber(a) < leadNumber(b); });
        return ids;
    }

    QString repairPrompt(QString const& question, QStringList const& errors, int mostSubsections,
        QString const& requiredContext, QString const& text)
    {
        QString prompt
            = QStringLiteral("The planning bundle below failed deterministic validation.\n\nResearch question:\n")
            + question + QStringLiteral("\n\nValidation errors:\n");
        for (QString const& error : errors)
            prompt += QStringLiteral("- ") + error + u'\n';
        prompt += QStringLiteral("\nReturn only the smallest exact-match patch transaction needed to repair it.\n"
                                 "Every H3 subsection MUST contain four separate required H4 heading lines. Each\n"
                                 "line must be exactly one of the accepted literals below -- do not rename it,\n"
                                 "add words, combine the two headings, or replace Markdown headings with bold\n"
                                 "text:\n"
                                 "\n"
                                 "- `#### What to Cover` or `#### 内容范围`\n"
                                 "- `#### Research Questions` or `#### 研究问题`\n"
                                 "- `#### Required Entities / Cases` or `#### 必需实体 / 案例`\n"
                                 "- `#### Source Leads` or `#### 来源线索`\n"
                                 "\n"
                                 "Create at least 6 and at most ")
            + QString::number(mostSubsections)
            + QStringLiteral(" substantive H3 subsections, preserve\n"
                             "explicit user constraints, and keep subsection IDs consecutive.\n");
        if (!requiredContext.isEmpty())
            prompt += u'\n' + requiredContext + u'\n';
        prompt += u'\n' + patchInstruction() + QStringLiteral("\nBundle to repair:\n") + text + u'\n';
        return prompt;
    }

} // namespace

QRegularExpression const& planningFileMarkerRe()
{
    static QRegularExpression const re
        = ecmaRegex(QStringLiteral("<!--\\s*FILE:\\s*(research_spec\\.write\\.md|research_spec\\.md)\\s*-->(.*?)"
                                   "<!--\\s*END FILE\\s*-->"),
            kCaseless | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

std::pair<QString, QString> splitResearchSpec(QString const& text)
{
    auto const rowbook = rowbookHeadingRe().match(text);
    if (!rowbook.hasMatch())
        return { withLineBreak(text), QString() };
    return { withLineBreak(text.left(rowbook.capturedStart())), withLineBreak(text.mid(rowbook.capturedStart())) };
}

QList<H2Block> h2Blocks(QString const& text, QString const& idPrefix)
{
    QRegularExpression const re = ecmaRegex(
        QStringLiteral("^##\\s+(") + escapeRegExp(idPrefix) + QStringLiteral("\\d+)\\s*[｜|:]\\s*(.+?)\\s*$"),
        kMultiLine);
    auto const matches = allMatches(re, text);
    QList<H2Block> blocks;
    for (qsizetype i = 0; i < matches.size(); ++i) {
        qsizetype const start = matches[i].capturedStart();
        qsizetype const end = i + 1 < matches.size() ? matches[i + 1].capturedStart() : text.size();
        blocks.append(
            { withLineBreak(text.mid(start, end - start)), matches[i].captured(1), matches[i].captured(2).trimmed() });
    }
    return blocks;
}

ResearchSpec parseResearchSpec(QString const& text)
{
    auto const [outline, rowbook] = splitResearchSpec(text);
    ResearchSpec spec { .outline = outline, .sections = subsectionBlocks(outline), .rowbook = {} };
    if (spec.sections.isEmpty()) {
        for (H2Block const& h2 : h2Blocks(outline, QStringLiteral("S")))
            spec.sections.append(SectionSpec {
                .id = h2.id, .title = h2.title, .block = h2.block, .parentId = {}, .parentTitle = {}, .level = 2 });
    }
    for (H2Block const& row : h2Blocks(rowbook, QStringLiteral("F")))
        spec.rowbook.insert(row.id, row.block);
    return spec;
}

QString compilePlanningSubmission(QString const& text)
{
    static QRegularExpression const openingFence = ecmaRegex(QStringLiteral("^```(?:markdown|md)?\\s*"), kCaseless);
    static QRegularExpression const closingFence = ecmaRegex(QStringLiteral("\\s*```$"));
    static QRegularExpression const headingSeparator
        = ecmaRegex(QStringLiteral("^(###?\\s+S\\d+(?:\\.\\d+)?)[ \\t]*[|:][ \\t]*"), kMultiLine);

    QString body = text.trimmed();
    auto const file = planningFileMarkerRe().match(body);
    if (file.hasMatch())
        body = file.captured(2).trimmed();
    if (body.size() >= 6 && body.startsWith(QStringLiteral("```")) && body.endsWith(QStringLiteral("```"))) {
        body.remove(0, openingFence.match(body).capturedLength());
        auto const closing = closingFence.match(body);
        if (closing.hasMatch())
            body.truncate(closing.capturedStart());
        body = body.trimmed();
    }
    auto const reportSpec = reportSpecHeadingRe().match(body);
    if (reportSpec.hasMatch())
        body = body.mid(reportSpec.capturedStart()).trimmed();
    body.replace(headingSeparator, QStringLiteral("\\1") + QChar(0xFF5C));
    return QStringLiteral("<!-- FILE: research_spec.md -->\n") + body + QStringLiteral("\n<!-- END FILE -->\n");
}

PlanningDocuments parsePlanningBundle(QString const& text, QString const& requiredName)
{
    PlanningDocuments documents;
    for (auto const& match : allMatches(planningFileMarkerRe(), text))
        documents.insert(match.captured(1).toLower(), withLineBreak(match.captured(2)));
    if (!documents.contains(requiredName.toLower()))
        throw DeepResearchException(
            QStringLiteral("terminal answer is missing file markers for: [") + requiredName + u']');
    return documents;
}

QStringList validatePlanningBundle(PlanningDocuments const& documents, int mostSubsections, QString const& fileName)
{
    auto const document = documents.find(fileName.toLower());
    if (document == documents.end())
        return { QStringLiteral("missing ") + fileName };
    auto const [outline, rowbook] = splitResearchSpec(*document);
    QStringList errors;
    if (!reportSpecHeadingRe().match(outline).hasMatch())
        errors << QStringLiteral("research_spec.md must begin its outline with `# ReportSpec`");

    QStringList const sectionIds = capturedIds(sectionHeadingRe(), *document);
    QStringList const subsectionIds = capturedIds(subsectionHeadingRe(), outline);
    if (sectionIds.isEmpty())
        errors << QStringLiteral("ReportSpec has no `## S1｜...` main sections");
    if (subsectionIds.isEmpty())
        errors << QStringLiteral("ReportSpec has no `### S1.1｜...` subsections");
    if (hasDuplicates(sectionIds))
        errors << QStringLiteral("ReportSpec contains duplicate section IDs");
    if (hasDuplicates(subsectionIds))
        errors << QStringLiteral("ReportSpec contains duplicate subsection IDs");
    for (qsizetype i = 0; i < sectionIds.size(); ++i) {
        if (sectionIds[i] != QStringLiteral("S") + QString::number(i + 1)) {
            errors << QStringLiteral("section IDs must be consecutive S1, S2, ...");
            break;
        }
    }
    QString const found = QString::number(subsectionIds.size());
    if (!subsectionIds.isEmpty() && subsectionIds.size() < kMinimumSubsections)
        errors << QStringLiteral("ReportSpec must contain at least 6 substantive subsections, found ") + found;
    if (subsectionIds.size() > mostSubsections)
        errors << QStringLiteral("ReportSpec must contain at most ") + QString::number(mostSubsections)
                + QStringLiteral(" subsections, found ") + found;

    QMap<QString, QList<int>> ordinals;
    for (QString const& id : sectionIds)
        ordinals.insert(id, {});
    for (QString const& id : subsectionIds) {
        QString const parent = id.section(u'.', 0, 0);
        bool ok = false;
        int const ordinal = id.section(u'.', -1).toInt(&ok);
        if (!ordinals.contains(parent))
            errors << id + QStringLiteral(" has no matching parent main section");
        else if (!ok)
            errors << id + QStringLiteral(" has an invalid ordinal");
        else
            ordinals[parent].append(ordinal);
    }
    for (QString const& id : sectionIds) {
        QList<int> const& list = ordinals[id];
        if (list.isEmpty())
            errors << id + QStringLiteral(" has no substantive subsections");
        else if (!isCounting(list))
            errors << id + QStringLiteral(" subsection IDs must be consecutive from ") + id + QStringLiteral(".1");
    }
    for (SectionSpec const& block : subsectionBlocks(outline)) {
        for (RequiredHeading const& heading : requiredHeadings()) {
            if (!heading.re.match(block.block).hasMatch())
                errors << block.id + QStringLiteral(" is missing ") + heading.name;
        }
    }
    if (!rowbook.isEmpty())
        errors << QStringLiteral("do not create a separate Rowbook; embed research questions under each subsection");
    return errors;
}

ParsedBundle parseAndValidateBundle(QString const& text, int mostSubsections, QString const& specName)
{
    try {
        PlanningDocuments documents = parsePlanningBundle(text, specName);
        QStringList errors = validatePlanningBundle(documents, mostSubsections, specName);
        return { std::move(documents), std::move(errors) };
    } catch (DeepResearchException const& e) {
        return { {}, { e.message() } };
    }
}

QStringList highPriorityLeadErrors(QString const& critique, QString const& plan)
{
    QStringList const present = leadIds(plan);
    QStringList errors;
    for (QString const& id : leadIds(critique)) {
        if (!present.contains(id))
            errors << QStringLiteral("high-priority Critic lead ") + id
                    + QStringLiteral(" was neither absorbed nor explicitly rejected");
    }
    return errors;
}

QString patchInstruction()
{
    return QStringLiteral("Return only one smallest exact-match patch transaction. Do not rewrite or repeat\n"
                          "the complete document. Every `old` anchor must be copied verbatim from the\n"
                          "bundle and occur exactly once. Preserve all content outside the patches.\n"
                          "\n"
                          "Return exactly:\n"
                          "<!-- PATCHES -->\n"
                          "{\"patches\":[{\"id\":\"P1\",\"old\":\"exact original text\",\"new\":\"replacement "
                          "text\",\"expected_count\":1}]}\n"
                          "<!-- END PATCHES -->\n");
}

QCoro::Task<RepairedBundle> repairPlanningBundle(QStringList errors, int attempts, int mostSubsections,
    std::function<void(QString const&)> warn, QString question, QString text, ResearchAgent& agent, QString fileName,
    QString requiredContext)
{
    PlanningDocuments documents = parseAndValidateBundle(text, mostSubsections, fileName).documents;
    for (int attempt = 1; attempt <= attempts && !errors.isEmpty(); ++attempt) {
        ParsedBundle const current = parseAndValidateBundle(text, mostSubsections, fileName);
        if (!current.documents.isEmpty())
            documents = current.documents;
        if (!current.errors.isEmpty())
            errors = current.errors;

        QString const answer
            = co_await agent.complete(repairPrompt(question, errors, mostSubsections, requiredContext, text),
                kRepairOutputLimit, QStringLiteral("planning repair patch returned empty content"));
        QString patched;
        try {
            patched = applyExactPatches(text, answer);
        } catch (DeepResearchException const& e) {
            warn(QStringLiteral("Planning repair attempt ") + QString::number(attempt) + QStringLiteral(" rejected: ")
                + e.message());
            break;
        }
        ParsedBundle const repaired = parseAndValidateBundle(patched, mostSubsections, fileName);
        if (repaired.errors.size() >= errors.size()) {
            warn(QStringLiteral("Planning repair attempt ") + QString::number(attempt)
                + QStringLiteral(" did not reduce validation errors."));
            continue;
        }
        text = patched;
        documents = repaired.documents;
        errors = repaired.errors;
    }
    co_return RepairedBundle { std::move(documents), std::move(errors), std::move(text) };
}

} // namespace tessarin::deep_research

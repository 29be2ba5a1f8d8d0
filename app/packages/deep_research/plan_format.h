#pragma once

// The research plan ("ReportSpec"): the planning bundle's file markers, the plan's
// deterministic validation, its parsing into report units, and the exact-match repair loop
// that asks a planning agent for small patches instead of a rewrite.

#include "app/packages/deep_research/section_spec.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>

namespace tessarin::deep_research {

class ResearchAgent;

inline constexpr auto kResearchSpecFile = "research_spec.md";
inline constexpr auto kResearchSpecWriteFile = "research_spec.write.md";

struct ResearchSpec {
    QString outline;
    QList<SectionSpec> sections;
    QMap<QString, QString> rowbook;
};

// File name (lower case) to content.
using PlanningDocuments = QMap<QString, QString>;

struct ParsedBundle {
    PlanningDocuments documents;
    QStringList errors;
};

struct RepairedBundle {
    PlanningDocuments documents;
    QStringList errors;
    QString raw;
};

struct H2Block {
    QString block;
    QString id;
    QString title;
};

QRegularExpression const& planningFileMarkerRe();

// (outline, rowbook)
std::pair<QString, QString> splitResearchSpec(QString const& text);
QList<H2Block> h2Blocks(QString const& text, QString const& idPrefix);
ResearchSpec parseResearchSpec(QString const& text);
QString compilePlanningSubmission(QString const& text);
// Throws DeepResearchException when the required file is missing.
PlanningDocuments parsePlanningBundle(QString const& text, QString const& requiredName);
QStringList validatePlanningBundle(PlanningDocuments const& documents, int mostSubsections, QString const& fileName);
ParsedBundle parseAndValidateBundle(
    QString const& text, int mostSubsections, QString const& specName = QString::fromLatin1(kResearchSpecFile));
QStringList highPriorityLeadErrors(QString const& critique, QString const& plan);

// The instruction, shared with the section repair, that asks for one exact-match patch.
QString patchInstruction();

QCoro::Task<RepairedBundle> repairPlanningBundle(QStringList errors, int attempts, int mostSubsections,
    std::function<void(QString const&)> warn, QString question, QString text, ResearchAgent& agent, QString fileName,
    QString requiredContext = QString());

} // namespace tessarin::deep_research

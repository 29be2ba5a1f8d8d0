#pragma once

// Operations on report Markdown shared by the stages: the title and assembly of a report,
// the check of a section writer's output, the division of a draft into its subsections, the
// model's exact-text repair patches with their sparseness limits, and the line similarity
// those limits use.

#include "app/packages/deep_research/section_spec.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>

namespace tessarin::deep_research {

// "## S1｜Title": group 1 the id, group 2 the title.
QRegularExpression const& sectionHeadingRe();
// "### S1.2｜Title": group 1 the id, group 2 the title.
QRegularExpression const& subsectionHeadingRe();
// The envelopes of model output; group 1 the content.
QRegularExpression const& sectionOutputRe();
QRegularExpression const& patchOutputRe();
QRegularExpression const& editPlanRe();

QString reportTitle(QString const& question);
QString assembleReport(QString const& question, QList<SectionSpec> const& sections,
    QHash<QString, QString> const& texts, bool stripIds = false);
// Throws DeepResearchException naming what is wrong with the output.
QString parseSectionOutput(QString const& output, SectionSpec const& spec, bool allowUnwrapped = false);
QList<SectionSpec> subsectionBlocks(QString const& markdown);
// Throws DeepResearchException when the answer's patches cannot be applied as a sparse repair.
QString applyExactPatches(QString const& artifact, QString const& answer);
double similarityRatio(QString const& a, QString const& b);
QString replaceCount(QString const& text, QString const& oldText, QString const& newText, int count);
QString escapeRegExp(QString const& text);

// Non-overlapping occurrences of needle, each search resuming after the previous one.
int countOccurrences(QString const& text, QString const& needle);

} // namespace tessarin::deep_research

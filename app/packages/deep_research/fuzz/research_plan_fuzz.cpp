// Planning answers on arbitrary text: nothing may crash, a compiled submission always parses
// as a bundle, and a patch answer either fails with our own error or changes the artifact.

#include "app/packages/deep_research/deep_research.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::deep_research;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "research plan fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    QString const text = QString::fromUtf8(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));

    QString const compiled = compilePlanningSubmission(text);
    ParsedBundle const bundle = parseAndValidateBundle(compiled, 16);
    require(bundle.documents.contains(QStringLiteral("research_spec.md")), "compiled submission lost its file");
    (void)parseAndValidateBundle(text, 8, QStringLiteral("research_spec.write.md"));
    ResearchSpec const spec = parseResearchSpec(text);
    for (SectionSpec const& section : spec.sections)
        require(!section.id.isEmpty(), "section without id");
    (void)highPriorityLeadErrors(text, compiled);
    (void)reportTitle(text);

    // The first half is the artifact, the rest the model's patch answer.
    qsizetype const half = text.size() / 2;
    try {
        QString const patched = applyExactPatches(text.left(half), text.mid(half));
        require(patched != text.left(half), "accepted patch made no change");
    } catch (DeepResearchException const&) {
    }
    double const ratio = similarityRatio(text.left(half), text.mid(half));
    require(ratio >= 0.0 && ratio <= 1.0, "similarity outside 0..1");
    return 0;
}

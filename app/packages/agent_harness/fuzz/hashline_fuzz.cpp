// Hashline patches from arbitrary bytes, as a model would write them: the patch is cut into
// sections, every section body is parsed, and the edits are applied to a small fixed text.
// Nothing may crash; a parse either fails with a message or yields edits whose application
// either fails with a message or gives a text.

#include "app/packages/agent_harness/hashline/apply.h"
#include "app/packages/agent_harness/hashline/input.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::agent_harness;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    QString const patch = QString::fromUtf8(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));
    auto const parsed = parsePatch(patch, QStringLiteral("fallback.txt"));
    if (!parsed.patch) {
        if (parsed.error.isEmpty()) {
            std::fprintf(stderr, "hashline fuzz: a failure without a message\n");
            std::abort();
        }
        return 0;
    }
    QString const text = QStringLiteral("one\ntwo\nthree\nfour\nfive\n");
    for (auto const& section : parsed.patch->sections) {
        auto const& edits = section.parse();
        if (!edits)
            continue;
        auto applied = applyHashlineEdits(text, edits->edits);
        if (applied && !applied->firstChangedLine && !edits->edits.empty() && applied->text != text) {
            std::fprintf(stderr, "hashline fuzz: a changed text without a first changed line\n");
            std::abort();
        }
    }
    return 0;
}

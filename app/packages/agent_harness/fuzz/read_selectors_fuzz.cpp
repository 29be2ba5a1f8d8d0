// Read paths from arbitrary bytes, as a model would write them: the selector split and
// parse, the window over a small fixed text, the database and archive candidates with the
// database selector, and the bytes as a skill's frontmatter. Nothing may crash, and every
// failure carries a message.

#include "app/packages/agent_harness/read/archive_reader.h"
#include "app/packages/agent_harness/read/line_window.h"
#include "app/packages/agent_harness/read/sqlite_target.h"
#include "app/packages/agent_harness/skills/frontmatter.h"
#include "app/packages/agent_harness/skills/skill_manifest.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::agent_harness;

namespace {

void requireMessage(QString const& message, char const* what)
{
    if (message.isEmpty()) {
        std::fprintf(stderr, "read selectors fuzz: %s failed without a message\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    QString const argument = QString::fromUtf8(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));
    SplitReadPath const split = splitPathAndSel(argument);
    auto const selector = parseSel(split.selector);
    QString const text = QStringLiteral("one\ntwo\nthree\nfour\nfive\n");
    auto const lines = splitTextLines(text);
    if (!selector) {
        requireMessage(selector.error(), "parseSel");
    } else if (auto const* ranges = lineSelector(*selector); ranges && ranges->ranges.size() > 1) {
        formatMultiRange(linesOf(lines), QStringLiteral("file"), true, ranges->ranges, readsRaw(*selector));
    } else {
        auto const window = singleRangeWindow(*selector, qint64(lines.size()), std::nullopt, std::nullopt);
        if (window) {
            auto const selected = selectAndTruncate(
                linesOf(lines), QStringLiteral("file"), readsRaw(*selector), window->offset, window->limit, true);
            if (!selected)
                requireMessage(selected.error(), "selectAndTruncate");
        }
    }
    for (auto const& candidate : parseSqlitePathCandidates(argument)) {
        auto const parsed = parseSqliteSelector(candidate.selector, candidate.query);
        if (!parsed)
            requireMessage(parsed.error(), "parseSqliteSelector");
    }
    parseArchivePathCandidates(argument);
    Frontmatter const frontmatter = parseFrontmatterTyped(argument);
    SkillManifest const manifest = SkillManifest::fromFrontmatter(frontmatter.map, QStringLiteral("fuzz"));
    skillDescription(manifest, frontmatter.body);
    return 0;
}

// tessarin-probe harness skill|sqlite-selector: a built-in skill's text with its manifest
// warnings, and the database candidates and selector the read tool finds in a path.

#include "family.h"
#include "harness_family.h"

#include "app/packages/agent_harness/read/sqlite_target.h"
#include "app/packages/agent_harness/skills/builtin_skills.h"
#include "app/packages/agent_harness/skills/frontmatter.h"

namespace tessarin::probe {

namespace harness = agent_harness;

int runSkill(QStringList const& args)
{
    if (args.size() != 1)
        return usageOf("harness");
    QString const& name = args[0];
    QString const address = name.startsWith(QString::fromLatin1(harness::builtinSkillsPrefix))
        ? name
        : QString::fromLatin1(harness::builtinSkillsPrefix) + name + QStringLiteral("/SKILL.md");
    auto const text = harness::builtinSkillTextAt(address);
    if (!text)
        return failWith(QStringLiteral("no built-in skill at ") + address);
    printLine(*text);
    auto const frontmatter = harness::parseFrontmatterTyped(*text);
    auto const manifest = harness::SkillManifest::fromFrontmatter(frontmatter.map, name);
    printLine(QStringLiteral("--- description: ") + harness::skillDescription(manifest, frontmatter.body));
    for (QString const& warning : manifest.warnings)
        printLine(QStringLiteral("--- warning: ") + warning);
    return 0;
}

int runSqliteSelector(QStringList const& args)
{
    if (args.size() != 1)
        return usageOf("harness");
    auto const candidates = harness::parseSqlitePathCandidates(args[0]);
    if (candidates.empty()) {
        printLine(QStringLiteral("no database path"));
        return exitFailed;
    }
    for (auto const& candidate : candidates)
        printLine(QStringLiteral("candidate: ") + candidate.path + QStringLiteral(" | ") + candidate.selector
            + QStringLiteral(" | ") + candidate.query);
    auto const& first = candidates.front();
    auto const selector = harness::parseSqliteSelector(first.selector, first.query);
    if (!selector) {
        printLine(selector.error());
        return exitFailed;
    }
    printLine(QStringLiteral("selector: ") + harness::describeSqliteSelector(*selector));
    return 0;
}

} // namespace tessarin::probe

#include "app/packages/agent_harness/skills/builtin_skills.h"
#include "app/packages/agent_harness/skills/frontmatter.h"

#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    SkillManifest manifestOf(QString const& yaml, QString const& key = QStringLiteral("demo"))
    {
        return SkillManifest::fromFrontmatter(parseFrontmatterTyped("---\n" + yaml + "\n---\nbody").map, key);
    }

    TEST(Frontmatter, SplitsMapAndBody)
    {
        Frontmatter const plain = parseFrontmatterTyped("---\nname: x\nno close");
        EXPECT_TRUE(plain.map.empty());
        EXPECT_EQ(plain.body, "---\nname: x\nno close");
        Frontmatter const list = parseFrontmatterTyped("---\n- a\n- b\n---\n\n  Body");
        EXPECT_TRUE(list.map.empty());
        EXPECT_EQ(list.body, "Body");
        Frontmatter const broken = parseFrontmatterTyped("---\nkey: [unclosed\n---\nrest");
        EXPECT_TRUE(broken.map.empty());
        EXPECT_EQ(broken.body, "rest");
        Frontmatter const typed = parseFrontmatterTyped("---\nn: 1\nf: true\ns: '1'\nm: {a: [x, 2]}\n--- tail\nbody");
        EXPECT_EQ(typed.map["n"], 1);
        EXPECT_EQ(typed.map["f"], true);
        EXPECT_EQ(typed.map["s"], "1");
        EXPECT_EQ(yamlTextForm(typed.map["m"]), "{a: [x, 2]}");
        EXPECT_EQ(typed.body, "tail\nbody");
        // Aliases that would expand into millions of values give no map at all.
        QString bomb = "---\na: &a [x, x, x, x, x, x, x, x, x, x]\n";
        for (char c = 'b'; c <= 'h'; ++c)
            bomb += QStringLiteral("%1: &%1 [*%2, *%2, *%2, *%2, *%2, *%2, *%2, *%2, *%2, *%2]\n")
                        .arg(QChar(c))
                        .arg(QChar(c - 1));
        EXPECT_TRUE(parseFrontmatterTyped(bomb + "---\n").map.empty());
    }

    TEST(SkillManifestTest, ValueRulesAndWarnings)
    {
        EXPECT_FALSE(manifestOf("user-invocable: No").userInvocable);
        EXPECT_TRUE(manifestOf("user-invocable: maybe").userInvocable);
        EXPECT_TRUE(manifestOf("disable-model-invocation: 1").disableModelInvocation);
        EXPECT_EQ(manifestOf("allowed-tools: read, bash  edit").allowedTools, (QStringList { "read", "bash", "edit" }));
        EXPECT_EQ(manifestOf("allowed-tools: [read, '', ls]").allowedTools, (QStringList { "read", "ls" }));
        EXPECT_EQ(manifestOf("description: '  '").description, std::nullopt);
        EXPECT_EQ(manifestOf("description: 12").description, "12");
        EXPECT_TRUE(manifestOf("context: ' fork '").contextFork);

        SkillManifest const warned
            = manifestOf("foo: 1\nallowed-tools: [read, Bash(git:*)]\nhooks: {a: 1}\noperative: [" + QString(512, u'a')
                + ", " + QString(513, u'b') + "]");
        EXPECT_EQ(warned.warnings,
            (QStringList { "skill \"demo\": \"foo\" unknown frontmatter key (ignored)",
                "skill \"demo\": \"allowed-tools\" pattern entries not supported yet: Bash(git:*) — only plain tool "
                "names are granted",
                "skill \"demo\": \"hooks\" hooks are not supported yet (ignored)",
                "skill \"demo\": \"operative\" line over the 512-char cap rejected (513 chars) — an operative line "
                "nobody rereads is not operative" }));
        EXPECT_EQ(warned.operative.size(), 1);
        EXPECT_EQ(
            manifestOf("foo: 1", QString()).warnings, QStringList { "\"foo\" unknown frontmatter key (ignored)" });
    }

    TEST(SkillManifestTest, Descriptions)
    {
        EXPECT_EQ(skillDescription(manifestOf("description: D\nwhen_to_use: W"), {}), "D W");
        EXPECT_EQ(skillDescription(manifestOf("when_to_use: W"), {}), "W");
        EXPECT_EQ(skillDescription(manifestOf("x: 1"), "\n  \n  First line  \nsecond"), "First line");
        EXPECT_EQ(skillDescription(manifestOf("x: 1"), QString(300, u'x')), QString(240, u'x') + "…");
        EXPECT_EQ(skillDescription(manifestOf("x: 1"), ""), "No description provided.");
    }

    TEST(BuiltinSkillsTest, NamesAddressesAndPointers)
    {
        QStringList names;
        for (Skill const& skill : builtinSkills())
            names << skill.name;
        EXPECT_EQ(names, (QStringList { "create-goal", "js-apps", "self-settings" }));
        for (auto const& entry : builtinSkillTable())
            EXPECT_TRUE(manifestOf(entry.text.section("\n---", 0, 0).mid(4)).warnings.isEmpty()) << entry.key;
        SkillManifest const settings
            = SkillManifest::fromFrontmatter(parseFrontmatterTyped(builtinSkillTable()[2].text).map, "self-settings");
        EXPECT_EQ(settings.allowedTools, (QStringList { "read", "write", "edit", "ls", "bash", "config" }));

        EXPECT_TRUE(builtinSkillTextAt("builtin://skills/create-goal/SKILL.md"));
        EXPECT_FALSE(builtinSkillTextAt("builtin://skills/create-goal/SKILL.md.bak"));
        EXPECT_FALSE(builtinSkillTextAt("builtin://skills//SKILL.md"));
        EXPECT_FALSE(builtinSkillTextAt("builtin://skills/unknown/SKILL.md"));

        QString const target = "builtin://skills/self-settings/SKILL.md";
        EXPECT_EQ(validateSkillPointerTarget("x/self-settings/SKILL.md", target + "\n"), std::nullopt);
        EXPECT_EQ(validateSkillPointerTarget("SKILL.md", target), std::nullopt);
        EXPECT_EQ(validateSkillPointerTarget("x/other/SKILL.md", target),
            "pointer target " + target + " does not match the skill directory other");
        QString const single = "pointer target must be a single builtin://skills/<name>/SKILL.md URI";
        EXPECT_EQ(validateSkillPointerTarget("SKILL.md", " " + target), single);
        EXPECT_EQ(validateSkillPointerTarget("SKILL.md", target + "\n" + target), single);
        EXPECT_EQ(validateSkillPointerTarget("SKILL.md", "builtin://skills/nope/SKILL.md"),
            "pointer target builtin://skills/nope/SKILL.md is not a compiled-in builtin skill");
    }

} // namespace
} // namespace tessarin::agent_harness

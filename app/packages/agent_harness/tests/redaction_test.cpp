#include "app/packages/agent_harness/shell/redaction.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace tessarin::agent_harness {
namespace {

    // Token-shaped strings are built at run time so the repository holds no literal that a
    // secret scanner would flag.
    QString body(int length,
        QString const& alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"))
    {
        QString out;
        for (int i = 0; i < length; ++i)
            out += alphabet[(i * 7 + 3) % alphabet.size()];
        return out;
    }
    QString upperDigits(int length) { return body(length, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")); }
    QString gh(char kind, int length) { return QStringLiteral("gh") + QChar(kind) + u'_' + body(length); }
    QString jwt() { return QStringLiteral("ey") + "J" + body(20) + "." + body(30) + "." + body(16); }

    struct Case {
        QString command;
        QString expected; // empty: unchanged
    };

    TEST(RedactionTest, EachShapeAndItsMarker)
    {
        std::vector<Case> const cases {
            { "curl -H 'Authorization: token " + gh('p', 36) + "' x",
                "curl -H 'Authorization: token [REDACTED:GitHub-Token]' x" },
            { "echo " + gh('s', 36), "echo [REDACTED:GitHub-Token]" },
            { "X=" + QStringLiteral("github") + "_pat_" + body(45, "ab_9"), "X=[REDACTED:GitHub-Token]" },
            { "aws " + QStringLiteral("AK") + "IA" + upperDigits(16), "aws [REDACTED:AWS-Access-Key]" },
            { "key=" + QStringLiteral("sk") + "-" + body(24), "key=[REDACTED:OpenAI-Key]" },
            { "bearer " + jwt() + " end", "bearer [REDACTED:JWT] end" },
            { QStringLiteral("gl") + "pat-" + body(20, "a-_z"), "[REDACTED:GitLab-Token]" },
            { "t " + QStringLiteral("xo") + "xb-" + body(12, "1-2a"), "t [REDACTED:Slack-Token]" },
            { "k=" + QStringLiteral("AI") + "za" + body(35, "aZ_-9"), "k=[REDACTED:Google-API-Key]" },
            { "npm " + QStringLiteral("np") + "m_" + body(36), "npm [REDACTED:npm-Token]" },
            // One short or one long for exact lengths, glued to word characters: untouched.
            { "echo " + gh('p', 35), "" },
            { "echo " + gh('p', 37), "" },
            { "echo x" + gh('p', 36), "" },
            { "echo _" + QStringLiteral("AK") + "IA" + upperDigits(16), "" },
            { "echo " + QStringLiteral("sk") + "-" + body(19), "" },
            { "echo " + body(80) + " plain text", "" },
            { "   ", "" },
        };
        for (Case const& c : cases) {
            auto rewrite = redactBashCommandSecretShapes(c.command);
            if (c.expected.isEmpty()) {
                EXPECT_FALSE(rewrite.has_value()) << c.command.toStdString();
                continue;
            }
            ASSERT_TRUE(rewrite.has_value()) << c.command.toStdString();
            EXPECT_EQ(rewrite->command, c.expected);
        }
    }

    TEST(RedactionTest, SeveralMatchesKeepTheirOrderAndSurroundings)
    {
        QString const command = "A='" + jwt() + "'\n\tB=\"" + gh('o', 36) + "\"  # " + jwt();
        auto rewrite = redactBashCommandSecretShapes(command);
        ASSERT_TRUE(rewrite.has_value());
        EXPECT_EQ(rewrite->command, "A='[REDACTED:JWT]'\n\tB=\"[REDACTED:GitHub-Token]\"  # [REDACTED:JWT]");
        ASSERT_EQ(rewrite->changes.size(), 3u);
        EXPECT_EQ(rewrite->changes[0].label, "JWT");
        EXPECT_EQ(rewrite->changes[1].label, "GitHub Token");
        EXPECT_EQ(rewrite->notice(),
            "[bash interceptor rewrote 3 secret-shaped values in the command (JWT, GitHub Token, JWT) — the executed "
            "command carries the [REDACTED:…] markers; agent-authored text that is not a recognized secret shape is "
            "never rewritten. Pass the value as an env var ($NAME) instead of literal text, or register it with "
            "request_secret to have it passed verbatim.]");
        auto one = redactBashCommandSecretShapes("x " + gh('u', 36));
        EXPECT_TRUE(
            one->notice().startsWith("[bash interceptor rewrote 1 secret-shaped value in the command (GitHub Token)"));
    }

    TEST(RedactionTest, EarlierRowWinsOverlaps)
    {
        // A fine-grained token's body holds what would be an npm token on its own.
        QString const token = QStringLiteral("github") + "_pat_" + QStringLiteral("np") + "m_" + body(36);
        auto matches = layerVendor(token);
        ASSERT_EQ(matches.size(), 1u);
        EXPECT_EQ(matches[0].label, "GitHub Token");
        EXPECT_EQ(matches[0].text(), QStringLiteral("RedactionMatch(0..%1, vendor, GitHub Token)").arg(token.size()));

        RedactionMatch const a { 0, 5, RedactionLayer::vendor, "x" };
        RedactionMatch const b { 5, 9, RedactionLayer::vendor, "y" };
        RedactionMatch const c { 4, 6, RedactionLayer::vendor, "z" };
        EXPECT_FALSE(a.overlaps(b));
        EXPECT_TRUE(a.overlaps(c));
        EXPECT_EQ(c.length(), 2);
        EXPECT_FALSE(quickScreen(u"nothing to see"));
        EXPECT_TRUE(quickScreen(u"has xox in it"));
    }

    TEST(RedactionTest, ConfigFormsAndEquality)
    {
        RedactionConfig config;
        EXPECT_TRUE(config.isLayerEnabled(RedactionLayer::vendor));
        EXPECT_EQ(config.toJson().dump(),
            R"({"enabled":true,"blockMode":false,"layers":{},"allowlist":[],"minEntropy":4.5,"minLength":32,"toolAllow":[],"toolDeny":[]})");
        RedactionConfig other;
        other.toolAllow = { "b", "a" };
        config.toolAllow = { "a", "b" };
        EXPECT_EQ(config, other);
        EXPECT_EQ(qHash(config), qHash(other));
        other.layers[RedactionLayer::vendor] = false;
        EXPECT_FALSE(other.isLayerEnabled(RedactionLayer::vendor));
        EXPECT_FALSE(other == config);
        EXPECT_EQ(redactionMarker("a  b\tc"), "[REDACTED:a-b-c]");
    }

} // namespace
} // namespace tessarin::agent_harness

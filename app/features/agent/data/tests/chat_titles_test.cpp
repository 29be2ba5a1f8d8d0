#include "app/features/agent/data/chat_titles.h"

#include <gtest/gtest.h>

using namespace tessarin::agent::data;

namespace {

TEST(ChatTitles, Normalize)
{
    EXPECT_EQ(normalizeSessionTitle("  a\n\tb   c "), "a b c");
    QString const eighty(80, u'x');
    EXPECT_EQ(normalizeSessionTitle(eighty), eighty);
    QString const longer = QString(78, u'x') + "  yz"; // 81 after collapsing; the cut ends in a space
    EXPECT_EQ(normalizeSessionTitle(longer), QString(78, u'x') + "…");
}

TEST(ChatTitles, FromTheFirstMessage)
{
    EXPECT_EQ(titleFor("/regulation-search @regulation: UU 11/2020 cipta kerja"), "UU 11/2020 cipta kerja");
    EXPECT_EQ(titleFor(QStringLiteral("\u200B  ")), "New chat");
    EXPECT_EQ(titleFor("/summarize"), "New chat");
    EXPECT_EQ(titleFor("see @FILE: a.txt and @file b"), "see a.txt and b");
    // The last space of the first 40 characters at index 10 is too early to cut at.
    QString const early = QString(10, u'a') + " " + QString(49, u'b');
    EXPECT_EQ(titleFor(early), early.left(40) + "…");
    QString const late = QString(20, u'a') + " " + QString(39, u'b');
    EXPECT_EQ(titleFor(late), QString(20, u'a') + "…");
    EXPECT_EQ(titleFor("/notacommand!x"), "/notacommand!x");
}

TEST(ChatTitles, Branches)
{
    EXPECT_TRUE(isBranchTitle("  Branch: x"));
    EXPECT_EQ(branchTitleFor("Branch: x", "q"), "Branch: x");
    EXPECT_EQ(branchTitleFor("New chat", "/summarize the lease"), "Branch: the lease");
    EXPECT_EQ(branchTitleFor("   ", ""), "Branch: New chat");
    EXPECT_EQ(branchTitleFor(" Lease ", "q"), "Branch: Lease");
}

} // namespace

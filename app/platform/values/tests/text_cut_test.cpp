#include "app/platform/values/text_cut.h"

#include <gtest/gtest.h>

using tessarin::values::cutText;

TEST(TextCut, KeepsTextsUpToTheLimitAndCutsLongerOnes)
{
    EXPECT_EQ(cutText(QString(500, u'a'), 500), QString(500, u'a'));
    EXPECT_EQ(cutText(QString(501, u'a'), 500), QString(500, u'a') + QChar(0x2026));
    EXPECT_EQ(cutText(QStringLiteral("abc"), 0), QString(QChar(0x2026)));
}

TEST(TextCut, NeverSplitsASurrogatePair)
{
    QString const text = QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("cd");
    EXPECT_EQ(cutText(text, 3), QStringLiteral("ab") + QChar(0x2026));
    EXPECT_EQ(cutText(text, 4), text.left(4) + QChar(0x2026));
}

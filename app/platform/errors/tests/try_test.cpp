#include "app/platform/errors/try.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

std::expected<QString, QString> name(bool ok)
{
    if (!ok)
        return std::unexpected(QStringLiteral("no name"));
    return QStringLiteral("Tessarin");
}

std::expected<qsizetype, QString> nameLength(bool ok)
{
    QString const n = TRY(name(ok));
    return n.size();
}

} // namespace

TEST(TryTest, YieldsTheValueOrReturnsTheError)
{
    EXPECT_EQ(nameLength(true), 8);
    EXPECT_EQ(nameLength(false).error(), QStringLiteral("no name"));
}

#include "host/services/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

using tessarin::host::trashItem;

// The test runner points XDG_DATA_HOME into a temporary home, so the trash is private.
class TrashTest : public testing::Test {
protected:
    void SetUp() override
    {
        QString const home = qEnvironmentVariable("HOME");
        ASSERT_FALSE(home.isEmpty());
        folder = std::make_unique<QTemporaryDir>(QDir(home).filePath(QStringLiteral("trash-test-XXXXXX")));
        ASSERT_TRUE(folder->isValid());
    }
    QString make(char const* name)
    {
        QString const path = folder->filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("content");
        return path;
    }
    static QVariant args(QVariant path) { return QVariantMap { { QStringLiteral("path"), path } }; }

    std::unique_ptr<QTemporaryDir> folder;
};

TEST_F(TrashTest, BadArgumentsAreRefused)
{
    QVariant const cases[] = {
        args(QString()),
        args(42),
        QVariant(QVariantList { QStringLiteral("/x") }),
        QVariant(QStringLiteral("/x")),
        QVariant(QVariantMap {}),
    };
    for (QVariant const& c : cases) {
        auto const outcome = trashItem(c);
        EXPECT_EQ(outcome.errorCode, QStringLiteral("bad_args"));
        EXPECT_EQ(outcome.errorMessage, QStringLiteral("A file path is required"));
    }
}

TEST_F(TrashTest, MovesAFileToTheTrash)
{
    QString const path = make("doc.txt");
    auto const outcome = trashItem(args(path));
    EXPECT_TRUE(outcome.ok()) << outcome.errorMessage.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(TrashTest, ALinkIsTrashedAsALinkAndItsTargetStays)
{
    QString const target = make("target.txt");
    QString const link = folder->filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(target, link));
    auto const outcome = trashItem(args(link));
    EXPECT_TRUE(outcome.ok()) << outcome.errorMessage.toStdString();
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
}

TEST_F(TrashTest, AMissingFileFails)
{
    auto const outcome = trashItem(args(folder->filePath(QStringLiteral("gone.txt"))));
    EXPECT_EQ(outcome.errorCode, QStringLiteral("trash_failed"));
    EXPECT_FALSE(outcome.errorMessage.isEmpty());
}

}

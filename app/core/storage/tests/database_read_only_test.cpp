#include "app/core/storage/database/database_open.h"
#include "storage_test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessarin::storage;
using namespace tessarin::storage::testing;

namespace {

QStringList filesIn(QString const& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The environment variable that makes this test program the read-only opener of a file
// another user owns (see DatabaseReadOnly.IsRefusedAsAnotherUser).
constexpr char const* readOnlyChildVariable = "TESSARIN_STORAGE_READ_ONLY_CHILD";
constexpr uid_t nobodyUid = 65534;

} // namespace

// A file the user may not write is refused before SQLite opens it, and no -wal or -shm
// files appear beside it. Permission bits do not stop root, so when the tests run as root
// the opening runs in a child copy of this program that gives up root for another user
// first; as any other user the file's mode alone makes it read-only.
TEST(DatabaseReadOnly, IsRefusedAsAnotherUser)
{
    if (qEnvironmentVariableIsSet(readOnlyChildVariable))
        GTEST_SKIP() << "runs as the child's parent only";
    QTemporaryDir dir;
    QString const path = dir.filePath(QStringLiteral("tessarin_local.sqlite"));
    {
        auto db = openDatabaseFile(path);
        ASSERT_TRUE(db.has_value());
    }
    QStringList const before = filesIn(dir.path());
    ASSERT_EQ(before, QStringList { QStringLiteral("tessarin_local.sqlite") });
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);

    if (::geteuid() != 0) {
        AppDatabase db(path);
        auto const ready = await(db.ready());
        ASSERT_FALSE(ready.has_value());
        EXPECT_EQ(ready.error().kind, StorageErrorKind::ReadOnly);
        EXPECT_EQ(ready.error().message, QStringLiteral("The local database is read-only: ") + path);
    } else {
        // The other user may enter the folder and read the file, and write neither.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        QProcess child;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(readOnlyChildVariable), path);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=DatabaseReadOnly.ChildOpensTheFile") });
        ASSERT_TRUE(child.waitForFinished(60'000));
        QByteArray const output = child.readAllStandardOutput() + child.readAllStandardError();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }
    EXPECT_EQ(filesIn(dir.path()), before);
}

// The child half of the test above: acts as another user, then opens the file it names.
TEST(DatabaseReadOnly, ChildOpensTheFile)
{
    QString const path = qEnvironmentVariable(readOnlyChildVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "started by DatabaseReadOnly.IsRefusedAsAnotherUser only";
    // Root stays the saved user, so the test program can clean up its own folders at exit.
    ASSERT_EQ(::setgroups(0, nullptr), 0);
    ASSERT_EQ(::setresgid(nobodyUid, nobodyUid, 0), 0);
    ASSERT_EQ(::setresuid(nobodyUid, nobodyUid, 0), 0);
    ASSERT_EQ(::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK, AT_EACCESS), 0)
        << "the file must stay readable";
    std::optional<DbResult<void>> ready;
    {
        // The database is opened as start-up opens it; its worker thread starts as the other user.
        AppDatabase db(path);
        ready = await(db.ready());
    }
    ASSERT_EQ(::setresuid(0, 0, 0), 0);
    ASSERT_EQ(::setresgid(0, 0, 0), 0);
    ASSERT_FALSE(ready->has_value());
    EXPECT_EQ(ready->error().kind, StorageErrorKind::ReadOnly);
    EXPECT_EQ(ready->error().message, QStringLiteral("The local database is read-only: ") + path);
}

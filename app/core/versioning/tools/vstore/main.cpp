// vstore: records, lists and inspects versions in the application's version store from the
// command line, printing JSON. A developer tool; it is not shipped.
//
//   vstore [--data-dir DIR] commit PATH [--user U] [--author agent|user|system]
//   vstore [--data-dir DIR] list [PATH] [--user U]
//   vstore [--data-dir DIR] doc-id PATH [--user U]
//   vstore preview FILE
//   vstore [--data-dir DIR] maintain
//
// --data-dir redirects the application data and documents folders (the blob folders and
// the database) into DIR, so experiments never touch the real store.

#include "app/core/storage/database/app_database.h"
#include "app/core/versioning/file_types.h"
#include "app/core/versioning/hashing.h"
#include "app/core/versioning/preview.h"
#include "app/core/versioning/version_file_storage.h"
#include "app/core/versioning/version_files.h"
#include "app/core/versioning/version_store.h"
#include "app/platform/async/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <nlohmann/json.hpp>

using namespace tessarin;
using namespace tessarin::versioning;
using Json = nlohmann::ordered_json;

namespace {

struct Options {
    QString command;
    QStringList positional;
    std::optional<QString> user;
    QString author = QStringLiteral("user");
    QString dataDir;
};

int usage()
{
    std::fputs("usage: vstore [--data-dir DIR] commit PATH [--user U] [--author agent|user|system]\n"
               "       vstore [--data-dir DIR] list [PATH] [--user U]\n"
               "       vstore [--data-dir DIR] doc-id PATH [--user U]\n"
               "       vstore preview FILE\n"
               "       vstore [--data-dir DIR] maintain\n",
        stderr);
    return 2;
}

int fail(QString const& message)
{
    Json out { { "error", message.toStdString() } };
    std::fprintf(stderr, "%s\n", out.dump().c_str());
    return 1;
}

void print(Json const& value) { std::printf("%s\n", value.dump(2).c_str()); }

std::optional<Options> parse(QStringList args)
{
    Options options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString const arg = args[i];
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (arg == QLatin1String("--data-dir")) {
            auto v = value();
            if (!v)
                return std::nullopt;
            options.dataDir = *v;
        } else if (arg == QLatin1String("--user")) {
            auto v = value();
            if (!v)
                return std::nullopt;
            options.user = *v;
        } else if (arg == QLatin1String("--author")) {
            auto v = value();
            if (!v)
                return std::nullopt;
            options.author = *v;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return std::nullopt;
        } else if (options.command.isEmpty()) {
            options.command = arg;
        } else {
            options.positional << arg;
        }
    }
    if (options.command.isEmpty())
        return std::nullopt;
    return options;
}

std::optional<VersionAuthor> authorNamed(QString const& name)
{
    for (auto author : { VersionAuthor::agent, VersionAuthor::user, VersionAuthor::system })
        if (nameOf(author) == name)
            return author;
    return std::nullopt;
}

Json versionsJson(std::vector<DocumentVersion> const& versions)
{
    Json list = Json::array();
    for (auto const& v : versions)
        list.push_back(v.toJson());
    return list;
}

// The JSON is built outside the coroutine below: g++ 12 cannot keep braced lists of string
// literals in a coroutine frame.
void printCommit(TrackedDocument const& document, std::optional<DocumentVersion> const& version)
{
    print(Json { { "document", document.toJson() }, { "version", version ? version->toJson() : Json(nullptr) } });
}

void printDocumentVersions(std::optional<TrackedDocument> const& document, std::vector<DocumentVersion> const& versions)
{
    print(
        Json { { "document", document ? document->toJson() : Json(nullptr) }, { "versions", versionsJson(versions) } });
}

void printDocuments(std::vector<TrackedDocument> const& documents)
{
    Json list = Json::array();
    for (auto const& d : documents)
        list.push_back(d.toJson());
    print(list);
}

void printDocumentId(QString const& path, QString const& id)
{
    print(Json { { "path", path.toStdString() }, { "id", id.toStdString() } });
}

void printMaintenance(int temporary, int merged, int orphans)
{
    print(Json { { "temporaryFiles", temporary }, { "merged", merged }, { "orphans", orphans } });
}

QCoro::Task<int> runCommand(Options options, storage::AppDatabase& db)
{
    VersionStore store(db, hashVersionBytes, extractVersionPreview);
    QString const target = options.positional.value(0);
    if (options.command == QLatin1String("commit")) {
        if (target.isEmpty())
            co_return usage();
        auto author = authorNamed(options.author);
        if (!author)
            co_return fail(QStringLiteral("Unknown author: %1").arg(options.author));
        QString const absolute = QFileInfo(target).absoluteFilePath();
        auto read = readFileForVersion(absolute);
        if (read.status != VersionFileRead::Status::ok)
            co_return fail(QStringLiteral("Cannot read %1: it %2").arg(absolute, read.problem));
        auto document = co_await store.ensureDocument(absolute, absolute, options.user);
        CommitOptions commit;
        commit.author = *author;
        auto version = co_await store.commitVersion(
            read.bytes, document.id, fileNameOf(absolute), {}, QStringLiteral("vstore"), commit);
        printCommit(document, version);
        co_return 0;
    }
    if (options.command == QLatin1String("list")) {
        if (target.isEmpty()) {
            auto documents = co_await db.allTrackedDocuments();
            if (!documents)
                co_return fail(documents.error().message);
            printDocuments(*documents);
            co_return 0;
        }
        auto document = co_await store.findDocumentByPath(QFileInfo(target).absoluteFilePath(), options.user);
        std::vector<DocumentVersion> versions;
        if (document)
            versions = co_await store.versionsFor(document->id);
        printDocumentVersions(document, versions);
        co_return 0;
    }
    if (options.command == QLatin1String("doc-id")) {
        if (target.isEmpty())
            co_return usage();
        QString const salt = options.user ? QStringLiteral("user:") + *options.user : QString();
        printDocumentId(target, documentIdFor(target, salt));
        co_return 0;
    }
    if (options.command == QLatin1String("maintain")) {
        int const temporary = VersionFileStorage::removeStaleTemporaryFiles();
        int const merged = co_await store.mergeDuplicateDocuments();
        int const orphans = co_await store.collectOrphans();
        printMaintenance(temporary, merged, orphans);
        co_return 0;
    }
    co_return usage();
}

int previewFile(QString const& path)
{
    auto read = readFileForVersion(path);
    if (read.status != VersionFileRead::Status::ok)
        return fail(QStringLiteral("Cannot read %1: it %2").arg(path, read.problem));
    auto preview = extractPreview(read.bytes, path);
    print(Json { { "kind", nameOf(preview.kind).toStdString() }, { "text", preview.text.toStdString() },
        { "truncated", preview.truncated }, { "sha256", sha256OfBytes(read.bytes).toStdString() },
        { "ext", extOf(path).toStdString() }, { "mime", mimeOf(path).toStdString() } });
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    auto options = parse(args);
    if (!options)
        return usage();

    if (!options->dataDir.isEmpty()) {
        // Before the application object exists, so every standard folder resolves inside.
        QDir root(QFileInfo(options->dataDir).absoluteFilePath());
        for (char const* sub : { "config", "data", "Documents" })
            root.mkpath(QString::fromLatin1(sub));
        qputenv("HOME", root.absolutePath().toUtf8());
        qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8());
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessarin"));

    if (options->command == QLatin1String("preview")) {
        if (options->positional.isEmpty())
            return usage();
        return previewFile(options->positional.first());
    }

    storage::AppDatabase db(storage::AppDatabase::defaultPath());
    try {
        auto ready = async::waitForTask(db.ready());
        if (!ready)
            return fail(ready.error().message);
        return async::waitForTask(runCommand(*options, db));
    } catch (std::exception const& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

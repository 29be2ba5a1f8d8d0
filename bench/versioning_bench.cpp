// The version store under load: commit latency from 1 KiB to 100 MiB (1 MiB is where
// hashing and previews move to a background worker), per-document and global pruning and
// orphan collection over 100,000 versions and blobs, previews of 32 MiB office files and
// PDFs, and a capture of an unchanged 20,000-file workspace.
#include "app/core/storage/database/app_database.h"
#include "app/core/versioning/hashing.h"
#include "app/core/versioning/preview.h"
#include "app/core/versioning/version_file_storage.h"
#include "app/core/versioning/version_store.h"
#include "app/core/versioning/workspace_snapshotter.h"
#include "app/platform/async/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <zip.h>

using namespace tessarin;
using namespace tessarin::versioning;
using namespace tessarin::storage;

namespace {

template <class T> T wait(QCoro::Task<T>&& task) { return async::waitForTask(std::move(task)); }

// A database and blob folder in a temporary folder, with the application's store over it.
struct Workbench {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
    std::shared_ptr<VersionStore> store;

    Workbench()
    {
        VersionFileStorage::setSupportDir(dir.filePath(QStringLiteral("support")));
        db = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("bench.sqlite")));
        (void)wait(db->ready());
        store = std::make_shared<VersionStore>(*db, hashVersionBytes, extractVersionPreview);
    }
    ~Workbench() { VersionFileStorage::setSupportDir({}); }
};

QByteArray randomBytes(qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    auto* words = reinterpret_cast<quint32*>(out.data());
    QRandomGenerator generator(42);
    generator.fillRange(words, size / 4);
    return out;
}

void BM_Commit(benchmark::State& state)
{
    Workbench bench;
    QByteArray bytes = randomBytes(state.range(0));
    QString const file = bench.dir.filePath(QStringLiteral("doc.txt"));
    auto document = wait(bench.store->ensureDocument(file, file, std::nullopt));
    quint32 counter = 0;
    for (auto _ : state) {
        ++counter;
        std::memcpy(bytes.data(), &counter, sizeof counter);
        auto version = wait(bench.store->commitVersion(bytes, document.id, file, {}, QStringLiteral("write")));
        benchmark::DoNotOptimize(version);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Commit)
    ->Arg(1024)
    ->Arg(1024 * 1024)
    ->Arg(32 * 1024 * 1024)
    ->Arg(100 * 1024 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 100,000 versions over 2,000 documents, each naming its own blob row and file.
struct LargeStore {
    Workbench bench;
    static constexpr int versions = 100'000;
    static constexpr int documents = 2'000;

    LargeStore()
    {
        QString const blobDir = VersionFileStorage::blobDir();
        QStringList shas;
        shas.reserve(versions);
        for (int i = 0; i < versions; ++i) {
            QString const sha = sha256OfBytes(QByteArray::number(i));
            shas << sha;
            QFile file(QDir(blobDir).filePath(sha));
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray::number(i));
        }
        auto fill = [shas, blobDir](Connection& db) -> DbResult<void> {
            return db.transaction([&]() -> DbResult<void> {
                for (int d = 0; d < documents; ++d) {
                    TrackedDocumentsCompanion doc;
                    doc.set(&TrackedDocument::id, QStringLiteral("doc_%1").arg(d))
                        .set(&TrackedDocument::name, QStringLiteral("f%1.txt").arg(d));
                    if (auto done = insertRow(db, doc); !done)
                        return std::unexpected(done.error());
                }
                for (int i = 0; i < versions; ++i) {
                    SnapshotBlobsCompanion blob;
                    blob.set(&SnapshotBlob::sha256, shas[i])
                        .set(&SnapshotBlob::refCount, 1)
                        .set(&SnapshotBlob::sizeBytes, 6)
                        .set(&SnapshotBlob::filePath, QDir(blobDir).filePath(shas[i]));
                    if (auto done = insertRow(db, blob); !done)
                        return std::unexpected(done.error());
                    DocumentVersionsCompanion version;
                    version.set(&DocumentVersion::id, QStringLiteral("ver_%1").arg(i))
                        .set(&DocumentVersion::documentId, QStringLiteral("doc_%1").arg(i % documents))
                        .set(&DocumentVersion::blobSha, shas[i])
                        .set(&DocumentVersion::sha256, shas[i])
                        .set(&DocumentVersion::sizeBytes, 6)
                        .set(&DocumentVersion::createdAt, QDateTime::fromSecsSinceEpoch(1'000'000 + i));
                    if (auto done = insertRow(db, version); !done)
                        return std::unexpected(done.error());
                }
                return {};
            });
        };
        (void)wait(bench.db->run(std::move(fill)));
    }
};

void BM_PruneDocumentInLargeStore(benchmark::State& state)
{
    LargeStore large;
    for (auto _ : state)
        wait(large.bench.store->prune(QStringLiteral("doc_7")));
}
BENCHMARK(BM_PruneDocumentInLargeStore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PruneGlobalScanOfLargeStore(benchmark::State& state)
{
    LargeStore large;
    for (auto _ : state)
        wait(large.bench.store->pruneGlobal());
}
BENCHMARK(BM_PruneGlobalScanOfLargeStore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CollectOrphansInLargeStore(benchmark::State& state)
{
    LargeStore large;
    for (auto _ : state)
        benchmark::DoNotOptimize(wait(large.bench.store->collectOrphans()));
}
BENCHMARK(BM_CollectOrphansInLargeStore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

QByteArray makeZip(std::vector<std::pair<char const*, QByteArray>> const& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    for (auto const& [name, bytes] : entries) {
        zip_source_t* source
            = zip_source_buffer(archive, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        zip_int64_t const index = zip_file_add(archive, name, source, 0);
        if (QByteArray(name).startsWith("word/media"))
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    zip_source_open(target);
    zip_source_seek(target, 0, SEEK_END);
    QByteArray out(zip_source_tell(target), Qt::Uninitialized);
    zip_source_seek(target, 0, SEEK_SET);
    zip_source_read(target, out.data(), static_cast<zip_uint64_t>(out.size()));
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return out;
}

// A Word document of about 32 MiB: 8 MiB of paragraphs and the rest pictures.
void BM_PreviewOfficeDocument(benchmark::State& state)
{
    QByteArray xml = "<w:document><w:body>";
    for (int i = 0; xml.size() < 8 * 1024 * 1024; ++i)
        xml += "<w:p><w:r><w:t>Paragraph " + QByteArray::number(i)
            + " of the report, with some words.</w:t></w:r></w:p>";
    xml += "</w:body></w:document>";
    QByteArray const media = randomBytes(24 * 1024 * 1024);
    QByteArray const docx = makeZip({ { "word/document.xml", xml }, { "word/media/image1.png", media } });
    for (auto _ : state)
        benchmark::DoNotOptimize(extractPreview(docx, QStringLiteral("report.docx")));
    state.SetBytesProcessed(state.iterations() * docx.size());
}
BENCHMARK(BM_PreviewOfficeDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 32 MiB PDF: compressed streams with literal strings between them.
void BM_PreviewPdf(benchmark::State& state)
{
    QByteArray pdf = "%PDF-1.7\n";
    QByteArray const stream = randomBytes(64 * 1024);
    for (int i = 0; pdf.size() < 32 * 1024 * 1024; ++i)
        pdf += QByteArray::number(i) + " 0 obj << /Title (Section " + QByteArray::number(i) + ") >> stream\n" + stream
            + "\nendstream\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(extractPreview(pdf, QStringLiteral("big.pdf")));
    state.SetBytesProcessed(state.iterations() * pdf.size());
}
BENCHMARK(BM_PreviewPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaptureUnchangedWorkspace(benchmark::State& state)
{
    Workbench bench;
    QString const root = bench.dir.filePath(QStringLiteral("workspace"));
    for (int folder = 0; folder < 100; ++folder) {
        QDir().mkpath(QStringLiteral("%1/d%2").arg(root).arg(folder));
        for (int i = 0; i < 200; ++i) {
            QFile file(QStringLiteral("%1/d%2/f%3.txt").arg(root).arg(folder).arg(i));
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray::number(folder * 1000 + i));
        }
    }
    WorkspaceSnapshotter snapshotter(root, bench.store, std::nullopt);
    wait(snapshotter.capture(true, {}, {}, QStringLiteral("bash")));
    for (auto _ : state)
        wait(snapshotter.capture(false, {}, {}, QStringLiteral("bash")));
}
BENCHMARK(BM_CaptureUnchangedWorkspace)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessarin"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

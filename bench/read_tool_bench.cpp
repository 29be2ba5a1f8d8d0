// The read tool on large inputs: lines 1-10 of a 200 MB log (streamed, the file is above the
// whole-read limit), decoding the index of an archive that inflates to 250 MiB, preparing a
// 6000x4000 JPEG for the model, and the hashline tag of a 50 MiB text.

#include "app/packages/agent_harness/env/local_file_system.h"
#include "app/packages/agent_harness/file_tools/read_tool.h"
#include "app/packages/agent_harness/hashline/format.h"
#include "app/packages/agent_harness/read/archive_reader.h"
#include "app/packages/agent_harness/read/inline_image.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

using namespace tessarin::agent_harness;

namespace {

void BM_ReadFirstTenLinesOf200MBLog(benchmark::State& state)
{
    QTemporaryDir dir;
    {
        QFile file(dir.path() + QStringLiteral("/app.log"));
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the log");
            return;
        }
        QByteArray const line = QByteArray(99, 'l') + '\n';
        QByteArray block;
        for (int i = 0; i < 10000; ++i)
            block += line;
        for (int i = 0; i < 200; ++i)
            file.write(block);
    }
    auto env = std::make_shared<LocalExecutionEnv>(
        std::make_shared<LocalFileSystem>(dir.path(), ProtectedPaths {}), std::make_shared<LocalShell>());
    auto const tool = readFileTool(env, std::make_shared<HashlineSnapshotStore>());
    for (auto _ : state) {
        auto outcome = QCoro::waitFor(tool->execute(Json { { "path", "app.log:1-10" } }, {}, std::nullopt));
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_ReadFirstTenLinesOf200MBLog)->Unit(benchmark::kMillisecond)->Iterations(3);

QByteArray largeTarGz()
{
    archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_add_filter_gzip(a);
    std::vector<char> buffer(16 * 1024 * 1024);
    size_t used = 0;
    archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
    QByteArray const chunk(1024 * 1024, 'a');
    for (int member = 0; member < 5; ++member) {
        archive_entry* entry = archive_entry_new();
        QByteArray const name = "data/part" + QByteArray::number(member) + ".txt";
        archive_entry_set_pathname(entry, name.constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, 50 * chunk.size());
        archive_write_header(a, entry);
        for (int i = 0; i < 50; ++i)
            archive_write_data(a, chunk.constData(), size_t(chunk.size()));
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
    return QByteArray(buffer.data(), qsizetype(used));
}

void BM_DecodeArchiveOf250MiB(benchmark::State& state)
{
    QByteArray const bytes = largeTarGz();
    for (auto _ : state) {
        auto reader = ArchiveReader::decode(bytes, ArchiveFormat::tarGz);
        if (!reader) {
            state.SkipWithError(reader.error().toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(reader->entryCount());
    }
}
BENCHMARK(BM_DecodeArchiveOf250MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrepareJpeg6000x4000(benchmark::State& state)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(30, 90, 160));
    for (int i = 0; i < 200; ++i)
        painter.fillRect(QRect(i * 30, i * 20, 400, 300), QColor(i, 255 - i, (i * 7) % 256));
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", 90);
    for (auto _ : state) {
        auto prepared = processImage(jpeg, ImageFormat::jpg);
        benchmark::DoNotOptimize(prepared);
    }
}
BENCHMARK(BM_PrepareJpeg6000x4000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HashlineTagOf50MiB(benchmark::State& state)
{
    QString text;
    QString const line = QString(79, u'h') + u'\n';
    text.reserve(50 * 1024 * 1024);
    while (text.size() < 50 * 1024 * 1024)
        text += line;
    for (auto _ : state)
        benchmark::DoNotOptimize(computeFileHash(text));
}
BENCHMARK(BM_HashlineTagOf50MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The image plugins and the worker threads of the read tool need an application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The corpus models and note deltas at the sizes the features meet: a 1 MB regulation record
// and a page of 500 list items read, equality and hash of large models, and the markdown
// check and conversion of a 5 MB note.

#include "app/shared/models/models.h"
#include "app/shared/richtext/richtext.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tessarin::models;
using tessarin::richtext::RichTextDelta;

Json listItem(int i)
{
    std::string const id = "r" + std::to_string(i);
    return Json::object(
        { { "id", id }, { "title", "Peraturan Pemerintah Nomor " + std::to_string(i) + " Tahun 2024 tentang Sesuatu" },
            { "title_only", "Tentang Sesuatu" }, { "abbr", "PP " + std::to_string(i) }, { "slug", id + "-slug" },
            { "entity", "Kementerian" }, { "is_valid", true }, { "is_changed", false }, { "is_bookmarked", false },
            { "link_preview", "https://contoh.id/" + id + ".pdf" }, { "thumbnail_url", nullptr },
            { "inserted_at", "2024-01-02T03:04:05.678Z" }, { "updated_at", "2024-02-02T03:04:05.678Z" },
            { "created", "2024-01-02 03:04:05.678Z" }, { "updated", "2024-03-02 03:04:05.678Z" } });
}

// About a megabyte: long texts, a thousand chapters and status links, download entries.
Json largeRecord()
{
    Json record = listItem(0);
    record["summary"] = std::string(300 * 1024, 'r');
    record["abstract"] = std::string(100 * 1024, 'a');
    record["enact_date"] = "2024-01-01";
    record["year"] = 2024;
    Json chapters = Json::array();
    Json numbers = Json::array();
    Json statuses = Json::array();
    Json downloads = Json::array();
    for (int i = 0; i < 1000; ++i) {
        chapters.push_back("BAB " + std::to_string(i) + " KETENTUAN UMUM DAN PERALIHAN " + std::string(200, 'x'));
        numbers.push_back(i);
        statuses.push_back(Json::object({ { "id", "s" + std::to_string(i) },
            { "affected_type", "Dicabut sebagian dengan :" }, { "regulations_source", listItem(i) } }));
        downloads.push_back(Json::array({ "pdf", "https://contoh.id/unduh/" + std::to_string(i) + ".pdf" }));
    }
    record["chapters"] = chapters;
    record["chapter_numbers"] = numbers;
    record["affected_status"] = statuses;
    record["link_download"] = downloads;
    return record;
}

Json page(int count)
{
    Json results = Json::array();
    for (int i = 0; i < count; ++i)
        results.push_back(listItem(i));
    return Json::object({ { "results", results },
        { "pagination", { { "total_pages", 4 }, { "current_page", 1 }, { "page_size", count } } } });
}

QString markdownNote(qsizetype bytes)
{
    QString const block = QStringLiteral(
        "## Pasal\n\nSetiap orang **berhak** atas *perlindungan* hukum; lihat [UU](https://contoh.id) dan `kode`.\n\n"
        "- butir pertama\n- butir kedua\n\n> kutipan ~~lama~~ baru\n\n");
    QString text;
    text.reserve(bytes + block.size());
    while (text.size() < bytes)
        text += block;
    return text;
}

void BM_ReadLargeRegulationRecord(benchmark::State& state)
{
    Json const record = largeRecord();
    state.counters["bytes"] = static_cast<double>(record.dump().size());
    for (auto _ : state) {
        auto regulation = Regulation::fromRecord(record);
        benchmark::DoNotOptimize(regulation);
    }
}
BENCHMARK(BM_ReadLargeRegulationRecord)->Unit(benchmark::kMillisecond);

void BM_ParseAndReadLargeRegulationRecord(benchmark::State& state)
{
    QByteArray const text = QByteArray::fromStdString(largeRecord().dump());
    for (auto _ : state) {
        auto regulation = Regulation::fromRecord(*tessarin::values::parseJson(text));
        benchmark::DoNotOptimize(regulation);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseAndReadLargeRegulationRecord)->Unit(benchmark::kMillisecond);

void BM_ReadPageOf500Regulations(benchmark::State& state)
{
    Json const input = page(500);
    for (auto _ : state) {
        auto response = readModel<RegulationsResponse>(input);
        benchmark::DoNotOptimize(response);
    }
}
BENCHMARK(BM_ReadPageOf500Regulations)->Unit(benchmark::kMillisecond);

void BM_WritePageOf500Regulations(benchmark::State& state)
{
    auto const response = *readModel<RegulationsResponse>(page(500));
    for (auto _ : state) {
        Json written = toJson(response);
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_WritePageOf500Regulations)->Unit(benchmark::kMillisecond);

// Two reads of the same record share no storage, so equality compares every element.
void BM_EqualLargeRegulations(benchmark::State& state)
{
    auto const a = *Regulation::fromRecord(largeRecord());
    auto const b = *Regulation::fromRecord(largeRecord());
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_EqualLargeRegulations)->Unit(benchmark::kMillisecond);

void BM_HashLargeRegulation(benchmark::State& state)
{
    auto const a = *Regulation::fromRecord(largeRecord());
    for (auto _ : state)
        benchmark::DoNotOptimize(qHash(a));
}
BENCHMARK(BM_HashLargeRegulation)->Unit(benchmark::kMillisecond);

void BM_EqualPagesOf500(benchmark::State& state)
{
    auto const a = *readModel<RegulationsResponse>(page(500));
    auto const b = *readModel<RegulationsResponse>(page(500));
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_EqualPagesOf500)->Unit(benchmark::kMillisecond);

// Plain prose without a mark is the check's longest path: it reads every character.
void BM_LooksLikeMarkdownPlain5MB(benchmark::State& state)
{
    QString text;
    while (text.size() < 5 * 1024 * 1024)
        text += QStringLiteral(
            "Setiap orang berhak atas pengakuan, jaminan, perlindungan dan kepastian hukum yang adil.\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(RichTextDelta::looksLikeMarkdown(text));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_LooksLikeMarkdownPlain5MB)->Unit(benchmark::kMillisecond);

// Unclosed emphasis marks on every line: each opening scans to its line's end, never further.
void BM_LooksLikeMarkdownUnclosedMarks5MB(benchmark::State& state)
{
    QString text;
    while (text.size() < 5 * 1024 * 1024)
        text += QStringLiteral("*a _b [c] [d g h i j k l m n o p\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(RichTextDelta::looksLikeMarkdown(text));
}
BENCHMARK(BM_LooksLikeMarkdownUnclosedMarks5MB)->Unit(benchmark::kMillisecond);

void BM_MarkdownToDelta5MB(benchmark::State& state)
{
    QString const text = markdownNote(5 * 1024 * 1024);
    for (auto _ : state) {
        Json ops = RichTextDelta::markdownToDelta(text);
        benchmark::DoNotOptimize(ops);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_MarkdownToDelta5MB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

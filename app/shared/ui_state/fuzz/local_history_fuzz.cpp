// Fuzz target of the stored histories and recent entries: each input line is one stored
// element of both lists, and the whole input one JSON array of recent entries. Whatever
// reads back must write and read again to the same item.

#include "app/shared/ui_state/local_history.h"
#include "app/shared/ui_state/recent_items.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace tessarin;
    QByteArray const bytes(reinterpret_cast<char const*>(data), qsizetype(size));
    QStringList const lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    auto const read = ui_state::readLocalStorageData(lines, lines);
    for (auto const& item : read.clickedRegulations)
        if (ui_state::ClickedRegulationItem::fromJson(item.toJson()) != item)
            std::abort();
    for (auto const& item : read.searchHistory)
        if (ui_state::SearchHistoryItem::fromJson(item.toJson()) != item)
            std::abort();
    auto const json = values::parseJson(bytes, values::JsonLimits { 1 << 20, 32 });
    if (json && json->is_array()) {
        ui_state::RecentEntries entries;
        for (auto const& value : *json)
            if (auto entry = ui_state::RecentEntry::fromJson(value))
                entries.push_back(*entry);
        for (auto const& entry : entries)
            if (ui_state::RecentEntry::fromJson(entry.toJson()) != entry)
                std::abort();
        (void)ui_state::renamedEntries(entries, QStringLiteral("/a"), QStringLiteral("/b"));
        (void)ui_state::entriesWithoutPath(entries, QStringLiteral("/a"));
    }
    return 0;
}

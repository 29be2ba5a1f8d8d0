#include "engine/doc/cfb_guard.h"

#include "engine/doc/container_bytes.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <unordered_set>
#include <vector>

namespace vellomar::doc::cfb_guard {

namespace {

    // The compound-file header (MS-CFB 2.2): signature, version at 26, FAT sector count at 44,
    // first DIFAT sector at 68, the first 109 DIFAT entries from 76.
    constexpr std::array<uint8_t, 8> signature { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
    constexpr uint64_t header_entries = 109;
    constexpr uint32_t end_of_chain = 0xFFFFFFFE; // and above: no further sector
    constexpr uint32_t free_sector = 0xFFFFFFFF;

}

std::optional<std::string> check(std::span<uint8_t const> bytes)
{
    if (bytes.size() < 512 || !has_signature(bytes, 0, signature))
        return std::nullopt;
    uint16_t version = *read_le<uint16_t>(bytes, 26);
    uint64_t size = 0;
    if (version == 3) {
        size = 512;
    } else if (version == 4) {
        size = 4096;
        if (bytes.size() < 4096)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    uint64_t const sectors = (bytes.size() + size - 1) / size - 1;

    // The index is walked twice without being stored (a long chain in a large file would
    // make it as large as the file): once to count its entries, once to find a repeat.
    uint64_t const per_sector = size / 4 - 1;
    auto walk = [&](auto&& each) -> std::optional<std::string> {
        for (uint64_t i = 0; i < header_entries; ++i)
            each(*read_le<uint32_t>(bytes, 76 + 4 * i));
        uint32_t sector = *read_le<uint32_t>(bytes, 68);
        uint64_t visited = 0;
        while (sector < end_of_chain) {
            // A chain longer than the file, or a sector outside it, cannot be real; this
            // also ends a chain that runs in a cycle.
            if (sector >= sectors || visited >= sectors)
                return fmt::format("the DIFAT chain is longer than the file or leaves it (sector {})", sector);
            ++visited;
            uint64_t base = size * (uint64_t(sector) + 1);
            for (uint64_t i = 0; i < per_sector; ++i)
                each(read_le<uint32_t>(bytes, base + 4 * i).value_or(free_sector));
            auto following = read_le<uint32_t>(bytes, base + 4 * per_sector);
            if (!following)
                break;
            sector = *following;
        }
        return std::nullopt;
    };

    // Trailing zero entries at or above keep_from are dropped, then every free entry.
    uint64_t const keep_from = std::max<uint64_t>(header_entries, *read_le<uint32_t>(bytes, 44));
    uint64_t position = 0;
    uint64_t listed = 0;
    uint64_t zero_run = 0;
    if (auto failure = walk([&](uint32_t entry) {
            if (entry == 0 && position >= keep_from) {
                ++zero_run;
            } else {
                listed += zero_run + (entry != free_sector ? 1 : 0);
                zero_run = 0;
            }
            ++position;
        }))
        return failure;

    uint64_t const entries_per_fat = size / 4;
    uint64_t const most = (sectors + entries_per_fat - 1) / entries_per_fat + 1;
    if (listed > most)
        return fmt::format("the DIFAT lists {} FAT sectors in a file of {} sectors", listed, sectors);

    // At most `most` entries remain; the first `listed` non-free ones are the index.
    std::vector<uint32_t> index;
    index.reserve(listed);
    walk([&](uint32_t entry) {
        if (entry != free_sector && index.size() < listed)
            index.push_back(entry);
    });

    std::unordered_set<uint32_t> seen;
    seen.reserve(index.size());
    for (uint32_t s : index) {
        if (!seen.insert(s).second)
            return fmt::format("the DIFAT lists FAT sector {} twice", s);
    }
    return std::nullopt;
}

}

#include "engine/doc/zip_guard.h"

#include "engine/doc/container_bytes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fmt/format.h>

namespace vellomar::doc::zip_guard {

namespace {

    // Record signatures of the ZIP format (APPNOTE 4.3.12, 4.3.14, 4.3.15, 4.3.16).
    using Signature = std::array<uint8_t, 4>;
    constexpr Signature end_record_sig { 0x50, 0x4B, 0x05, 0x06 };
    constexpr Signature zip64_locator_sig { 0x50, 0x4B, 0x06, 0x07 };
    constexpr Signature zip64_record_sig { 0x50, 0x4B, 0x06, 0x06 };
    constexpr Signature central_header_sig { 0x50, 0x4B, 0x01, 0x02 };

    constexpr size_t max_candidates = 16;

    std::string too_many(uint64_t count, uint64_t max)
    {
        return fmt::format("the package declares {} entries, more than {}", count, max);
    }

    // The first position in [from, to) at which the signature starts (it may run on past `to`
    // but must fit in the data). memmem keeps even a file full of near misses fast.
    std::optional<uint64_t> find_forward(
        std::span<uint8_t const> bytes, uint64_t from, uint64_t to, Signature const& sig)
    {
        if (from >= to || from >= bytes.size())
            return std::nullopt;
        uint64_t stop = std::min<uint64_t>(bytes.size(), to + sig.size() - 1);
        void const* hit = ::memmem(bytes.data() + from, stop - from, sig.data(), sig.size());
        if (!hit)
            return std::nullopt;
        uint64_t at = uint64_t(static_cast<uint8_t const*>(hit) - bytes.data());
        return at < to ? std::optional(at) : std::nullopt;
    }

    // The last position in [from, to) at which the signature starts, found chunk by chunk from
    // the end, so that a record near the end is found without reading the rest.
    std::optional<uint64_t> find_backward(
        std::span<uint8_t const> bytes, uint64_t from, uint64_t to, Signature const& sig)
    {
        constexpr uint64_t chunk = 64 * 1024;
        uint64_t hi = std::min<uint64_t>(to, bytes.size());
        while (hi > from) {
            uint64_t lo = hi - std::min(chunk, hi - from);
            std::optional<uint64_t> last;
            for (auto at = find_forward(bytes, lo, hi, sig); at; at = find_forward(bytes, *at + 1, hi, sig))
                last = at;
            if (last)
                return last;
            hi = lo;
        }
        return std::nullopt;
    }

    // Answers whether a central-directory header starts in [offset, p) for candidates whose p
    // only decreases. The data is scanned downwards once in all, however many candidates ask,
    // so that a crafted archive cannot make the guard read it sixteen times over.
    class CentralHeaders {
    public:
        explicit CentralHeaders(std::span<uint8_t const> bytes)
            : m_bytes(bytes)
            , m_cursor(bytes.size())
        {
        }

        bool between(uint64_t offset, uint64_t p)
        {
            // The lowest header found so far is the highest one below any smaller p, since
            // everything above it down to it has been examined.
            if (m_found && *m_found < p)
                return *m_found >= offset;
            m_found.reset();
            uint64_t top = std::min(m_cursor, p);
            if (auto at = find_backward(m_bytes, offset, top, central_header_sig)) {
                m_found = *at;
                m_cursor = *at;
                return true;
            }
            if (top > offset)
                m_cursor = offset;
            return false;
        }

    private:
        std::span<uint8_t const> m_bytes;
        uint64_t m_cursor; // every position in [m_cursor, the largest p asked) has been examined
        std::optional<uint64_t> m_found;
    };

    // The ZIP64 records between a record offset and a locator, for locators that only move
    // down: each position is examined once in all.
    class Zip64Records {
    public:
        explicit Zip64Records(std::span<uint8_t const> bytes)
            : m_bytes(bytes)
        {
        }

        // The first ZIP64 record in [from, to) whose larger entry count exceeds `max`.
        std::optional<uint64_t> over(uint64_t from, uint64_t to, uint64_t max)
        {
            // [m_from, m_to) was examined before and found nothing over the maximum.
            uint64_t end = m_scanned ? std::min(to, m_from) : to;
            for (auto at = find_forward(m_bytes, from, end, zip64_record_sig); at;
                 at = find_forward(m_bytes, *at + 1, end, zip64_record_sig)) {
                uint64_t count = std::max(
                    read_le<uint64_t>(m_bytes, *at + 24).value_or(0), read_le<uint64_t>(m_bytes, *at + 32).value_or(0));
                if (count > max)
                    return count;
            }
            if (!m_scanned || from < m_from)
                m_from = from;
            m_scanned = true;
            return std::nullopt;
        }

    private:
        std::span<uint8_t const> m_bytes;
        bool m_scanned = false;
        uint64_t m_from = 0;
    };

}

std::optional<std::string> check(std::span<uint8_t const> bytes, uint64_t max_entries)
{
    CentralHeaders central(bytes);
    Zip64Records zip64(bytes);
    uint64_t search_end = bytes.size();
    size_t examined = 0;
    while (auto found = find_backward(bytes, 0, search_end, end_record_sig)) {
        if (examined == max_candidates)
            return fmt::format("more than {} end of central directory records", max_candidates);
        ++examined;
        uint64_t p = *found;
        search_end = p;
        auto comment = read_le<uint16_t>(bytes, p + 20);
        if (!comment || p + 22 + *comment > bytes.size())
            continue;
        uint64_t on_disk = *read_le<uint16_t>(bytes, p + 8);
        uint64_t total = *read_le<uint16_t>(bytes, p + 10);
        uint64_t offset = *read_le<uint32_t>(bytes, p + 16);

        if (p >= 20 && has_signature(bytes, p - 20, zip64_locator_sig) && (offset == 0xFFFFFFFF || total == 0xFFFF)) {
            uint64_t locator = p - 20;
            auto record_at = read_le<uint64_t>(bytes, p - 12);
            auto disks = read_le<uint32_t>(bytes, p - 4);
            if (record_at && disks && *record_at < locator && *disks <= 1) {
                if (auto count = zip64.over(*record_at, locator, max_entries))
                    return too_many(*count, max_entries);
            }
            continue;
        }

        if (total == 0)
            return std::nullopt;
        if (offset < p && (has_signature(bytes, offset, central_header_sig) || central.between(offset, p))) {
            uint64_t count = std::max(on_disk, total);
            if (count > max_entries)
                return too_many(count, max_entries);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}

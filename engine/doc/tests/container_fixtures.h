#pragma once
// Small ZIP and compound-file containers made from bytes, for the container guards' tests:
// only the records the guards read are real.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vellomar::doc::testing {

using Bytes = std::vector<uint8_t>;

inline void put_le(Bytes& b, size_t at, uint64_t value, size_t width)
{
    if (b.size() < at + width)
        b.resize(at + width);
    for (size_t i = 0; i < width; ++i)
        b[at + i] = uint8_t(value >> (8 * i));
}

inline void append_le(Bytes& b, uint64_t value, size_t width) { put_le(b, b.size(), value, width); }

inline void append_sig(Bytes& b, uint8_t c, uint8_t d) { b.insert(b.end(), { 0x50, 0x4B, c, d }); }

// An end-of-central-directory record.
inline void append_end_record(Bytes& b, uint64_t on_disk, uint64_t total, uint64_t offset, uint16_t comment = 0)
{
    append_sig(b, 0x05, 0x06);
    append_le(b, 0, 2); // this disk
    append_le(b, 0, 2); // disk of the central directory
    append_le(b, on_disk, 2);
    append_le(b, total, 2);
    append_le(b, 46, 4); // central directory size
    append_le(b, offset, 4);
    append_le(b, comment, 2);
    b.insert(b.end(), comment, uint8_t('c'));
}

// One central directory header (its signature and 42 bytes), then the end record that
// declares `total` entries; `prefix` bytes of other data come first, and the offsets are
// those of the archive without them, as in a self-extracting file.
inline Bytes zip_archive(uint64_t total, size_t prefix = 0, uint64_t on_disk = ~uint64_t(0))
{
    Bytes b(prefix, uint8_t('x'));
    append_sig(b, 0x01, 0x02);
    b.resize(b.size() + 42);
    append_end_record(b, on_disk == ~uint64_t(0) ? total : on_disk, total, 0);
    return b;
}

// A ZIP64 archive: the classic record says 0xFFFF entries, the ZIP64 record `total`.
inline Bytes zip64_archive(uint64_t total)
{
    Bytes b;
    append_sig(b, 0x01, 0x02);
    b.resize(b.size() + 42);
    size_t record = b.size();
    append_sig(b, 0x06, 0x06);
    append_le(b, 44, 8); // size of the rest of the record
    append_le(b, 45, 2);
    append_le(b, 45, 2);
    append_le(b, 0, 4);
    append_le(b, 0, 4);
    append_le(b, total, 8); // entries on this disk
    append_le(b, total, 8); // entries in all
    append_le(b, 46, 8);
    append_le(b, 0, 8);
    append_sig(b, 0x06, 0x07); // the locator
    append_le(b, 0, 4);
    append_le(b, record, 8);
    append_le(b, 1, 4);
    append_end_record(b, 0xFFFF, 0xFFFF, 0xFFFFFFFF);
    return b;
}

inline constexpr uint32_t kFree = 0xFFFFFFFF;
inline constexpr uint32_t kEndOfChain = 0xFFFFFFFE;

// A compound file of the given version with `sectors` sectors after the header, the
// header's DIFAT entries, its FAT sector count and the first DIFAT sector.
inline Bytes compound_file(uint16_t version, size_t sectors, std::vector<uint32_t> const& header_difat,
    uint32_t first_difat = kEndOfChain, uint32_t fat_count = 1)
{
    size_t size = version == 4 ? 4096 : 512;
    Bytes b(size * (sectors + 1), 0);
    uint8_t const sig[] = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
    std::copy(std::begin(sig), std::end(sig), b.begin());
    put_le(b, 24, 0x3E, 2);
    put_le(b, 26, version, 2);
    put_le(b, 28, 0xFFFE, 2);
    put_le(b, 30, version == 4 ? 12 : 9, 2);
    put_le(b, 44, fat_count, 4);
    put_le(b, 68, first_difat, 4);
    for (size_t i = 0; i < 109; ++i)
        put_le(b, 76 + 4 * i, i < header_difat.size() ? header_difat[i] : kFree, 4);
    return b;
}

// Makes sector `sector` a DIFAT sector listing `entries` (the rest `fill`) and naming `next`.
inline void set_difat_sector(Bytes& b, uint16_t version, uint32_t sector, std::vector<uint32_t> const& entries,
    uint32_t next, uint32_t fill = kFree)
{
    size_t size = version == 4 ? 4096 : 512;
    size_t base = size * (size_t(sector) + 1);
    for (size_t i = 0; i + 1 < size / 4; ++i)
        put_le(b, base + 4 * i, i < entries.size() ? entries[i] : fill, 4);
    put_le(b, base + size - 4, next, 4);
}

}

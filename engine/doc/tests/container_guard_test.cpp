#include "engine/doc/cfb_guard.h"
#include "engine/doc/zip_guard.h"

#include "engine/doc/tests/container_fixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vellomar::doc {
namespace {

    using namespace testing;

    std::optional<std::string> zip(Bytes const& b, uint64_t max = zip_guard::package_max_entries)
    {
        return zip_guard::check(b, max);
    }

    std::string declares(uint64_t count)
    {
        return "the package declares " + std::to_string(count) + " entries, more than 20000";
    }

    TEST(ZipGuard, DeclaredEntryCounts)
    {
        struct Row {
            char const* what;
            Bytes bytes;
            std::optional<std::string> error;
        };
        Bytes seventeen;
        for (int i = 0; i < 17; ++i)
            append_end_record(seventeen, 5, 5, 0x7FFFFFFF);
        Bytes sixteen;
        for (int i = 0; i < 16; ++i)
            append_end_record(sixteen, 5, 5, 0x7FFFFFFF);
        Bytes cut_comment = zip_archive(30000);
        put_le(cut_comment, cut_comment.size() - 2, 1, 2); // the comment would run past the end
        Bytes later_decides = zip_archive(30000);
        append_end_record(later_decides, 5, 5, 0x7FFFFFFF); // undecided, so the earlier record counts
        Row const rows[] = {
            { "at the maximum", zip_archive(20000), std::nullopt },
            { "one above", zip_archive(20001), declares(20001) },
            { "no entries", zip_archive(0), std::nullopt },
            { "no signature", Bytes(100, 0x50), std::nullopt },
            { "empty", Bytes {}, std::nullopt },
            { "three bytes of a signature", Bytes { 0x50, 0x4B, 0x05 }, std::nullopt },
            { "larger count on this disk", zip_archive(10, 0, 20001), declares(20001) },
            { "prefixed", zip_archive(20001, 300), declares(20001) },
            { "prefixed at the maximum", zip_archive(20000, 300), std::nullopt },
            { "seventeen undecided records", seventeen, "more than 16 end of central directory records" },
            { "sixteen undecided records", sixteen, std::nullopt },
            { "comment past the end", cut_comment, std::nullopt },
            { "an earlier record decides", later_decides, declares(30000) },
            { "ZIP64 above the maximum", zip64_archive(30000), declares(30000) },
            { "ZIP64 at the maximum", zip64_archive(20000), std::nullopt },
            { "ZIP64 with a huge count", zip64_archive(uint64_t(1) << 40),
                "the package declares 1099511627776 entries, more than 20000" },
        };
        for (auto const& row : rows)
            EXPECT_EQ(zip(row.bytes), row.error) << row.what;
        EXPECT_EQ(zip(zip_archive(3), 2), "the package declares 3 entries, more than 2");
    }

    TEST(ZipGuard, Zip64LocatorThatPointsPastItselfIsSkipped)
    {
        Bytes b = zip64_archive(30000);
        size_t locator = b.size() - 22 - 20;
        put_le(b, locator + 8, locator + 5, 8); // the record would lie after the locator
        EXPECT_EQ(zip(b), std::nullopt);
        Bytes disks = zip64_archive(30000);
        put_le(disks, locator + 16, 2, 4); // a multi-disk archive is not examined
        EXPECT_EQ(zip(disks), std::nullopt);
    }

    TEST(CfbGuard, AllocationIndex)
    {
        struct Row {
            char const* what;
            Bytes bytes;
            std::optional<std::string> error;
        };
        Bytes cycle = compound_file(3, 6, { 0 }, 1);
        set_difat_sector(cycle, 3, 1, {}, 1);
        Bytes chain_ok = compound_file(3, 6, { 0 }, 1);
        set_difat_sector(chain_ok, 3, 1, { 2 }, kEndOfChain);
        Bytes chain_leaves = compound_file(3, 6, { 0 }, 1);
        set_difat_sector(chain_leaves, 3, 1, { 2 }, 6);
        // 130 sectors may need three FAT sectors.
        Bytes repeat_in_chain = compound_file(3, 130, { 0, 2 }, 1);
        set_difat_sector(repeat_in_chain, 3, 1, { 2 }, kEndOfChain);
        Bytes trailing_zeros = compound_file(3, 6, { 0 }, 1);
        set_difat_sector(trailing_zeros, 3, 1, { 2 }, kEndOfChain, 0);
        Bytes inner_zeros = compound_file(3, 6, { 0 }, 1);
        set_difat_sector(inner_zeros, 3, 1, { 2, 0, 0 }, kEndOfChain);
        Bytes zeros_in_header = compound_file(3, 6, std::vector<uint32_t>(109, 0));
        Bytes v4 = compound_file(4, 3, { 0 });
        Bytes short_v4 = compound_file(3, 4, { 1, 1 });
        short_v4.resize(3000);
        put_le(short_v4, 26, 4, 2);
        Bytes other_version = compound_file(3, 4, { 1, 1 });
        put_le(other_version, 26, 5, 2);
        Bytes not_compound = compound_file(3, 4, { 1, 1 });
        not_compound[0] = 0;
        Bytes partial = compound_file(3, 4, { 0 }, 4);
        partial.resize(partial.size() + 100, 0xFF); // a fifth, partial sector holds the DIFAT sector
        Row const rows[] = {
            { "one FAT sector", compound_file(3, 4, { 0 }), std::nullopt },
            { "first DIFAT sector beyond the file", compound_file(3, 4, { 0 }, 4),
                "the DIFAT chain is longer than the file or leaves it (sector 4)" },
            { "first DIFAT sector far beyond", compound_file(3, 4, { 0 }, 0xFFFFFFFD),
                "the DIFAT chain is longer than the file or leaves it (sector 4294967293)" },
            { "a DIFAT cycle", cycle, "the DIFAT chain is longer than the file or leaves it (sector 1)" },
            { "a chain of one", chain_ok, std::nullopt },
            { "a chain that leaves the file", chain_leaves,
                "the DIFAT chain is longer than the file or leaves it (sector 6)" },
            { "a repeated sector", compound_file(3, 4, { 2, 2 }), "the DIFAT lists FAT sector 2 twice" },
            { "repeated across the chain", repeat_in_chain, "the DIFAT lists FAT sector 2 twice" },
            { "more FAT sectors than the file can need", compound_file(3, 4, { 1, 2, 3 }),
                "the DIFAT lists 3 FAT sectors in a file of 4 sectors" },
            { "trailing zeros after the header are dropped", trailing_zeros, std::nullopt },
            { "zeros before free entries count", inner_zeros, "the DIFAT lists 4 FAT sectors in a file of 6 sectors" },
            { "zeros inside the header count", zeros_in_header,
                "the DIFAT lists 109 FAT sectors in a file of 6 sectors" },
            { "version 4", v4, std::nullopt },
            { "version 4 shorter than a sector", short_v4, std::nullopt },
            { "another version", other_version, std::nullopt },
            { "no signature", not_compound, std::nullopt },
            { "shorter than a header", Bytes(511, 0xD0), std::nullopt },
            { "a partial last sector", partial, std::nullopt },
        };
        for (auto const& row : rows)
            EXPECT_EQ(cfb_guard::check(row.bytes), row.error) << row.what;
    }

    TEST(CfbGuard, VersionFourRepeatedSector)
    {
        Bytes b = compound_file(4, 3, { 1, 1 });
        EXPECT_EQ(cfb_guard::check(b), "the DIFAT lists FAT sector 1 twice");
    }

}
}

#pragma once

// Small archives made in memory for the archive tests: members in the given order, written
// with libarchive in the format asked for.

#include "app/packages/agent_harness/read/archive_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <utility>
#include <vector>

namespace tessarin::agent_harness {

inline QByteArray makeArchive(ArchiveFormat format, std::vector<std::pair<QByteArray, QByteArray>> const& members)
{
    archive* a = archive_write_new();
    if (format == ArchiveFormat::zip) {
        archive_write_set_format_zip(a);
    } else {
        archive_write_set_format_pax_restricted(a);
        if (format == ArchiveFormat::tarGz)
            archive_write_add_filter_gzip(a);
    }
    std::vector<char> buffer(8 * 1024 * 1024);
    size_t used = 0;
    archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
    for (auto const& [name, data] : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.constData());
        bool const folder = name.endsWith('/');
        archive_entry_set_filetype(entry, folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, folder ? 0 : data.size());
        archive_write_header(a, entry);
        if (!folder)
            archive_write_data(a, data.constData(), size_t(data.size()));
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
    return QByteArray(buffer.data(), qsizetype(used));
}

} // namespace tessarin::agent_harness

// Archives from arbitrary bytes: the first byte picks ZIP, TAR or gzip-compressed TAR, the
// rest is decoded whole, the root and every folder are listed and every member is read.
// Nothing may crash; a failure carries a message.

#include "app/packages/agent_harness/read/archive_reader.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::agent_harness;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    ArchiveFormat const formats[] = { ArchiveFormat::zip, ArchiveFormat::tar, ArchiveFormat::tarGz };
    ArchiveFormat const format = formats[data[0] % 3];
    QByteArray const bytes(reinterpret_cast<char const*>(data + 1), static_cast<qsizetype>(size - 1));
    auto const reader = ArchiveReader::decode(bytes, format);
    if (!reader) {
        if (reader.error().isEmpty()) {
            std::fprintf(stderr, "archive fuzz: a failure without a message\n");
            std::abort();
        }
        return 0;
    }
    std::vector<QString> folders { QString() };
    for (size_t i = 0; i < folders.size() && i < 1000; ++i) {
        auto const children = reader->listDirectory(folders[i]);
        if (!children)
            continue;
        for (auto const& child : *children) {
            QString const path = folders[i].isEmpty() ? child.name : folders[i] + u'/' + child.name;
            if (child.node.isDirectory)
                folders.push_back(path);
            else if (auto const content = reader->readFileBytes(path))
                decodeUtf8Text(*content);
        }
    }
    return 0;
}

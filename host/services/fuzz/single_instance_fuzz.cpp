// The message body a second launch sends to the running instance, from arbitrary bytes.
// Whatever decodes stays within the limits, and encoding it again gives a message that
// decodes to the same files (for paths that are valid text: a lone surrogate cannot be
// written as UTF-8, and no file name the launcher sends holds one).

#include "host/services/single_instance.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::host;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "single instance fuzz: %s\n", what);
        std::abort();
    }
}

bool validText(ForwardedFiles const& files)
{
    for (auto const& path : files.paths) {
        if (!QStringView(path).isValidUtf16())
            return false;
    }
    return QStringView(QString::fromUtf8(files.activationToken)).isValidUtf16();
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    QByteArray const body(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));
    auto const files = single_instance::decode(body);
    if (!files)
        return 0;
    require(files->paths.size() <= single_instance::kMaxPaths, "more paths than the limit");
    if (!validText(*files))
        return 0;
    auto const again = single_instance::decode(single_instance::encode(*files));
    require(again.has_value(), "an encoded message does not decode");
    require(again->paths == files->paths, "the paths changed through a round trip");
    require(again->activationToken == files->activationToken, "the token changed through a round trip");
    return 0;
}

// A secrets file from arbitrary bytes: the reader either refuses it or gives entries that
// the writer encodes into a file the reader gives back unchanged. Every value then goes
// through the unprotecting of values, which must refuse anything it did not make.

#include "app/core/storage/secrets/secret_crypto.h"
#include "app/core/storage/secrets/secrets_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tessarin::storage;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    auto entries = parseSecretsFile(QByteArray(reinterpret_cast<char const*>(data), qsizetype(size)));
    if (!entries)
        return 0;
    auto again = parseSecretsFile(encodeSecretsFile(*entries));
    if (!again || *again != *entries) {
        std::fprintf(stderr, "secrets file fuzz: the written file does not read back the same\n");
        std::abort();
    }
    QByteArray const key(secretFileKeyBytes, '\x5a');
    for (auto const& e : *entries)
        (void)unprotectSecret(key, e.key, e.value);
    return 0;
}

// Pictures from arbitrary bytes, as the read tool meets them in a working folder: format
// detection, then the preparation for the model (decoding within the allocation limit,
// orientation, resizing and re-encoding). Nothing may crash; a failure carries a message.

#include "app/packages/agent_harness/read/inline_image.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

using namespace tessarin::agent_harness;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    // The image plugins are found through an application object.
    static int argc = 1;
    static char name[] = "fuzz_inline_image";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(app);
    QByteArray const bytes(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));
    auto const format = detectImageFormat(bytes);
    if (!format)
        return 0;
    auto const prepared = processImage(bytes, *format);
    if (!prepared && prepared.error().isEmpty()) {
        std::fprintf(stderr, "inline image fuzz: a failure without a message\n");
        std::abort();
    }
    if (prepared)
        imageNoteHeader(QStringLiteral("fuzz.png"), *prepared);
    return 0;
}

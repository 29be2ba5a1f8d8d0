// The delta helpers on arbitrary note text and stored delta text: the markdown check and
// conversion always give a document, plain text gives one operation pair per line, and
// decoding accepts only what forms a document.

#include "app/shared/richtext/richtext.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::richtext;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "richtext fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    // Whole notes are covered by the benchmark; the fuzzer looks for odd shapes, not size.
    if (size > 64 * 1024)
        return 0;
    QString const text = QString::fromUtf8(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));

    bool const markdown = RichTextDelta::looksLikeMarkdown(text);
    Json const ops = RichTextDelta::markdownToDelta(text);
    require(DeltaDocument::fromOps(ops).has_value(), "markdownToDelta gave no document");
    (void)ops.dump();
    if (!markdown)
        require(ops == RichTextDelta::plainTextToDelta(text), "text without marks was formatted");

    Json const plain = RichTextDelta::plainTextToDelta(text);
    require(RichTextDelta::plainTextOfDelta(plain) == text, "the plain-text delta lost text");

    std::optional<QString> const stored = text;
    if (auto const decoded = RichTextDelta::decodeValid(stored)) {
        require(DeltaDocument::fromOps(*decoded).has_value(), "decodeValid accepted what is no document");
        (void)RichTextDelta::plainTextOfDelta(*decoded);
    }
    Json const initial = RichTextDelta::resolveInitialDelta(stored, QStringLiteral("catatan"));
    require(DeltaDocument::fromOps(initial).has_value(), "resolveInitialDelta gave no document");
    return 0;
}

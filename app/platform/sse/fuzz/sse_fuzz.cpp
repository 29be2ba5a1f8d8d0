// Event streams from arbitrary text: decoding never fails except for an oversized event, and
// cutting the text anywhere gives the same events as decoding it whole.

#include "app/platform/sse/sse_decoder.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::sse;

namespace {

std::vector<ServerSentEvent> decode(QStringView text, qsizetype cut)
{
    SseDecoder decoder;
    std::vector<ServerSentEvent> events = decoder.feed(text.left(cut));
    for (auto& event : decoder.feed(text.mid(cut)))
        events.push_back(std::move(event));
    for (auto& event : decoder.finish())
        events.push_back(std::move(event));
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size == 0)
        return 0;
    QString const text = QString::fromUtf8(reinterpret_cast<char const*>(data) + 1, qsizetype(size - 1));
    qsizetype const cut = text.isEmpty() ? 0 : qsizetype(data[0]) % (text.size() + 1);
    try {
        if (decode(text, cut) != decode(text, text.size())) {
            std::fprintf(stderr, "sse fuzz: a cut at %lld changed the events\n", static_cast<long long>(cut));
            std::abort();
        }
    } catch (EventTooLargeError const&) {
    }
    return 0;
}

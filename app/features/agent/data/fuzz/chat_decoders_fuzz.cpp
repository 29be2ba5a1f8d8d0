// Reading a chat message's stored texts from arbitrary bytes: the tool list, mentions,
// citations and token usage. Whatever is stored, decoding returns; every tool read back is
// settled (nothing is left waiting or running), and encoding what was read and reading it
// again gives the same tools.

#include "app/features/agent/data/chat_encodings.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::agent;
using namespace tessarin::agent::data;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "chat decoders fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    QString const text = QString::fromUtf8(reinterpret_cast<char const*>(data), qsizetype(size));
    QDateTime const now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    auto const tools = decodeTools(text, now);
    for (auto const& tool : tools)
        require(!tool.isApproval() && !tool.isRunning(), "a decoded tool was left unsettled");
    auto const again = decodeTools(encodeTools(tools, now), now);
    require(again.size() == tools.size(), "re-encoded tools changed in number");
    for (std::size_t i = 0; i < tools.size(); ++i)
        require(again[i].tool == tools[i].tool && again[i].effectiveStatus() == tools[i].effectiveStatus(),
            "re-encoded tools changed");
    for (auto const& mention : decodeMentions(text))
        require(!mention.id.isEmpty() && !mention.label.isEmpty(), "a blank mention was read");
    for (auto const& citation : decodeCitations(text))
        require(!citation.trimmed().isEmpty(), "a blank citation was read");
    if (auto const usage = model::AgentTokenUsage::tryParse(text))
        require(usage->input + usage->output + usage->cacheRead + usage->cacheWrite > 0, "usage without tokens");
    return 0;
}

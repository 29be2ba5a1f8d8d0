// Turning a regulation API answer of any shape into the model's text: whatever the server
// sends, the detail and search texts are written, keep their fixed first lines and never
// list more than ten hits or twenty history records.

#include "app/features/agent/tools/regulation_api_service.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin;
using namespace tessarin::agent_tools;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "regulation answers fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    auto const answer = values::parseJson(
        QByteArrayView(reinterpret_cast<char const*>(data), qsizetype(size)), values::JsonLimits { 1 << 20, 64 });
    if (!answer)
        return 0;
    RegulationApiService const service(nullptr);
    QString const detail = service.formatDetailPayload(*answer);
    require(detail.endsWith(u'\n'), "a detail text without its last line break");
    require(detail.contains(QStringLiteral("id: ")), "a detail text without its id");
    require(detail.count(QStringLiteral("\n21. [")) == 0, "more than twenty history records");
    QString const search = service.formatSearchAnswer(QStringLiteral("uu"), *answer);
    require(
        search.startsWith(u"Found ") || search.startsWith(u"No regulations found"), "a search text without its head");
    require(!search.contains(QStringLiteral("\n11. ")), "more than ten hits");
    return 0;
}

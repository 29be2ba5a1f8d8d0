// Whole (non-streamed) provider answers from arbitrary bytes: the model list and a 429
// answer's rate-limit details. The input is header lines ("name: value"), an empty line,
// then the body; without an empty line it is all body.
//
// The model list keeps its ids sorted by code unit and never fails but on a body that is
// not JSON; a rate-limit record always makes a user text and a JSON form.

#include "app/packages/agent_harness/models_endpoint.h"
#include "app/packages/agent_harness/provider_errors.h"
#include "app/packages/agent_harness/rate_limit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace tessarin::agent_harness;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "bodies fuzz: %s\n", what);
        std::abort();
    }
}

HeaderList parseHeaders(QByteArrayView block)
{
    HeaderList headers;
    for (auto const& line : block.toByteArray().split('\n')) {
        auto const colon = line.indexOf(':');
        if (colon > 0)
            headers.append(qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
    }
    return headers;
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    QByteArrayView const input(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));
    qsizetype const split = input.indexOf("\n\n");
    HeaderList const headers = split < 0 ? HeaderList() : parseHeaders(input.first(split));
    QString const body = QString::fromUtf8(split < 0 ? input : input.sliced(split + 2));
    // A fixed clock, so that a failure found once happens again.
    QDateTime const now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

    try {
        auto const models = parseModelsResponse(body);
        require(std::is_sorted(models.ids.begin(), models.ids.end()), "model ids are not sorted");
        for (auto const& id : models.ids) {
            (void)modelIdSuggestsVision(id);
            (void)inputModalitiesFor(id);
        }
    } catch (FormatError const&) {
    }

    auto const info = parseRateLimitInfo(body, headers, 429, now);
    require(info.has_value(), "a 429 answer gave no rate-limit record");
    require(!formatRateLimitMessage(*info, now).isEmpty(), "a rate-limit record without a text");
    (void)info->toJson().dump();
    require(!parseRateLimitInfo(body, headers, 500, now), "a rate-limit record for another status than 429");
    for (auto const& [name, value] : headers)
        (void)parseRetryAfter(QString::fromLatin1(value), now);
    return 0;
}

// The model readers on JSON as it comes from the network: parsed with the App's limits, then
// given to every reader. No reader may crash; what a strict reader accepts writes back to
// JSON that reads to an equal model with the same hash.

#include "app/shared/models/models.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::models;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "models fuzz: %s\n", what);
        std::abort();
    }
}

template <class T, class Reader> void roundTrip(Json const& input, Reader read)
{
    auto const first = read(input);
    if (!first) {
        require(!first.error().message().isEmpty(), "a failure without a message");
        return;
    }
    (void)modelText(*first);
    auto const again = read(toJson(*first));
    require(again.has_value(), "a written model does not read back");
    require(*again == *first, "a model changed through write and read");
    require(qHash(*again) == qHash(*first), "equal models hash differently");
}

template <class T, class Reader> void readOnly(Json const& input, Reader read)
{
    if (auto const model = read(input)) {
        (void)toJson(*model);
        (void)modelText(*model);
        require(*model == *model, "a model unequal to itself");
    }
}

void everyReader(Json const& input)
{
    roundTrip<Regulations>(input, &Regulations::fromJson);
    roundTrip<RegulationsStatuses>(input, &RegulationsStatuses::fromJson);
    roundTrip<RegulationFile>(input, &RegulationFile::fromJson);
    roundTrip<PdfSelectionPayload>(input, &PdfSelectionPayload::fromJson);
    roundTrip<Regulation>(input, &Regulation::fromRecord);
    roundTrip<RegulationsResponse>(input, [](Json const& j) { return readModel<RegulationsResponse>(j); });
    readOnly<RegulationNote>(input, &RegulationNote::fromJson);
    readOnly<TopicNote>(input, &_topicNoteFromJson);
    readOnly<Entity>(input, [](Json const& j) { return Entity::fromRecord(j, QStringLiteral("e")); });
    (void)_topicPdfSelectionFromJson(&input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    QByteArrayView const bytes(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));
    auto const parsed = tessarin::values::parseJson(bytes, { .maxBytes = 1024 * 1024, .maxDepth = 64 });
    if (!parsed)
        return 0;
    everyReader(*parsed);
    // Records often arrive wrapped in a list page; each element gets every reader too.
    if (parsed->is_array())
        for (auto const& element : *parsed)
            everyReader(element);
    return 0;
}

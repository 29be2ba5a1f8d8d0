// The fake backend's filter language from arbitrary text: parsing either refuses the text or
// gives a filter that evaluates against a record without failing.

#include "app/shared/records/tools/fake-backend/backend/record_filter.h"

using tessarin::fake_backend::Json;
using tessarin::fake_backend::RecordFilter;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static Json const record = Json::parse(R"({"id":"r1","title":"say \"hi\"","tags":["a","b"],"count":3,
        "nested":{"deep":{"value":"x"}},"empty":[],"flag":true,"none":null})");
    static Json const auth = Json::parse(R"({"id":"u1","email":"a@b.c"})");
    auto filter = RecordFilter::parse(std::string_view(reinterpret_cast<char const*>(data), size));
    if (filter) {
        filter->matches(record, auth);
        filter->matches(Json::object(), nullptr);
    }
    return 0;
}

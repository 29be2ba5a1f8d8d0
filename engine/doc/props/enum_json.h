#pragma once
// The JSON tables of the model's enumerations, built from their spellings (enum_names.h)
// so that a spelling is written down once.

#include "engine/base/json/json.h"
#include "engine/doc/props/enum_names.h"

namespace vellomar::doc {

template <class E> constexpr auto make_enum_json(std::string_view name)
{
    constexpr size_t N = variant_count<E>();
    json::EnumTable<E, N> table { name, {}, EnumNames<E>::names };
    for (size_t i = 0; i < N; ++i)
        table.values[i] = static_cast<E>(i);
    return table;
}

}

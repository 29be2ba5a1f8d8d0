#pragma once
// A record's field list: key and member pointer per field, in declaration order. The
// operations that treat every field alike (overlay, minus, the JSON forms) walk it, so a
// field added to a record is added in one place.

#include <string_view>
#include <tuple>

namespace vellomar::doc {

template <class Record, class Member> struct FieldRef {
    std::string_view key;
    Member Record::*member;
};

template <class Record, class Member>
constexpr FieldRef<Record, Member> field_ref(std::string_view key, Member Record::*member)
{
    return { key, member };
}

template <class Tuple, class F> constexpr void for_each_field(Tuple const& fields, F&& f)
{
    std::apply([&](auto const&... field) { (f(field), ...); }, fields);
}

}

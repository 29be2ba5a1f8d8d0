#include "engine/doc/resolve/resolved_json.h"

namespace vellomar::doc {

namespace {

    template <class T> T patch_of(T const& changed, T const& base)
    {
        json::Tree const a = json::to_tree(changed);
        json::Tree const b = json::to_tree(base);
        if (!a.is_object() || !b.is_object())
            return T {};
        json::Tree kept = json::Tree::object();
        for (auto const& [key, value] : a.items()) {
            auto other = b.find(key);
            if (other == b.end() || !json_equal(value, *other))
                kept[key] = value;
        }
        auto read = json::from_tree<T>(kept);
        return read ? std::move(*read) : T {};
    }

    bool is_integer(json::Tree const& v) { return v.is_number_integer(); }

}

json::Tree to_value(ResolvedChar const& r) { return json::to_tree(r); }
json::Tree to_value(ResolvedPara const& r) { return json::to_tree(r); }

bool json_equal(json::Tree const& a, json::Tree const& b)
{
    using Kind = json::Tree::value_t;
    if (is_integer(a) || is_integer(b)) {
        if (!is_integer(a) || !is_integer(b))
            return false;
        // Signed and unsigned integers are one kind: compare by value across the two.
        if (a.is_number_unsigned() && b.is_number_unsigned())
            return a.get<uint64_t>() == b.get<uint64_t>();
        if (a.is_number_unsigned() || b.is_number_unsigned()) {
            auto const& u = a.is_number_unsigned() ? a : b;
            auto const& s = a.is_number_unsigned() ? b : a;
            return s.get<int64_t>() >= 0 && uint64_t(s.get<int64_t>()) == u.get<uint64_t>();
        }
        return a.get<int64_t>() == b.get<int64_t>();
    }
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Kind::null:
        return true;
    case Kind::boolean:
        return a.get<bool>() == b.get<bool>();
    case Kind::number_float:
        return a.get<double>() == b.get<double>();
    case Kind::string:
        return a.get_ref<std::string const&>() == b.get_ref<std::string const&>();
    case Kind::array:
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!json_equal(a[i], b[i]))
                return false;
        return true;
    case Kind::object: {
        if (a.size() != b.size())
            return false;
        for (auto const& [key, value] : a.items()) {
            auto other = b.find(key);
            if (other == b.end() || !json_equal(value, *other))
                return false;
        }
        return true;
    }
    default:
        // Binary values and discarded parse results never come out of a record's writer.
        return false;
    }
}

CharProps diff_patch(CharProps const& changed, CharProps const& base) { return patch_of(changed, base); }
ParaProps diff_patch(ParaProps const& changed, ParaProps const& base) { return patch_of(changed, base); }

}

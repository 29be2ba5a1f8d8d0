#include "engine/doc/section/settings.h"

#include <algorithm>

namespace vellomar::doc {

bool is_custom_prop_kind(std::string_view kind)
{
    return std::find(kCustomPropKinds.begin(), kCustomPropKinds.end(), kind) != kCustomPropKinds.end();
}

bool same_prop_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::optional<std::string> find_custom_prop(std::vector<CustomProp> const& props, std::string_view name)
{
    for (auto const& prop : props) {
        if (same_prop_name(prop.name, name))
            return prop.value;
    }
    return std::nullopt;
}

void set_custom_prop(std::vector<CustomProp>& props, std::string_view name, std::string_view value)
{
    for (auto& prop : props) {
        if (same_prop_name(prop.name, name)) {
            prop.kind = "lpwstr";
            prop.value = std::string(value);
            return;
        }
    }
    props.push_back(CustomProp { std::string(name), "lpwstr", std::string(value), std::nullopt, false });
}

bool remove_custom_prop(std::vector<CustomProp>& props, std::string_view name)
{
    return std::erase_if(props, [&](CustomProp const& p) { return same_prop_name(p.name, name); }) > 0;
}

}

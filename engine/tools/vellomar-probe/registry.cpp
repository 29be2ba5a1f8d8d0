#include "registry.h"

namespace vellomar::probe {

Registry::Runner const* Registry::find(std::string_view name) const
{
    auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : &it->second;
}

std::vector<std::string> Registry::names() const
{
    std::vector<std::string> out;
    for (auto const& [name, runner] : m_types)
        out.push_back(name);
    return out;
}

}

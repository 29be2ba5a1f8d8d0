#include "engine/bridge/functions.h"

#include "engine/bridge/fingerprint.h"

#include <fmt/core.h>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

namespace vellomar::bridge {

namespace {

    using enum WireType;

    // The table of function_table.def, which also gives the C header its ids and the
    // interface fingerprint. Id 0 is the bridge's own call that answers the fingerprint,
    // which the application uses to prove the whole road.
    std::map<int32_t, FunctionEntry> builtin_table()
    {
        std::map<int32_t, FunctionEntry> table;
#define VELLOMAR_ARGUMENTS(...) { __VA_ARGS__ }
#define VELLOMAR_FUNCTION(id, module, name, arguments, result)                                                         \
    table.emplace(id, FunctionEntry { id, #module, #name, VELLOMAR_ARGUMENTS arguments, ResultType::result, {} });
#include "engine/bridge/function_table.def"
#undef VELLOMAR_FUNCTION
#undef VELLOMAR_ARGUMENTS

        table[VELLOMAR_FUNCTION_CONTENT_HASH].handler
            = [](CallArgs const&) -> FunctionOutcome { return WireResult(static_cast<uint32_t>(content_hash())); };
        return table;
    }

    struct Registry {
        std::shared_mutex mutex;
        std::map<int32_t, std::shared_ptr<FunctionEntry const>> table = shared_entries(builtin_table());

        static std::map<int32_t, std::shared_ptr<FunctionEntry const>> shared_entries(
            std::map<int32_t, FunctionEntry> plain)
        {
            std::map<int32_t, std::shared_ptr<FunctionEntry const>> shared;
            for (auto& [id, entry] : plain)
                shared.emplace(id, std::make_shared<FunctionEntry const>(std::move(entry)));
            return shared;
        }
    };

    Registry& registry()
    {
        static Registry* instance = new Registry; // never destroyed: pool threads outlive statics
        return *instance;
    }

}

void CallArgs::throw_type_mismatch(size_t index) const
{
    throw std::logic_error(
        fmt::format("argument {} of {} has another type than the function declares", index, m_values.size()));
}

std::shared_ptr<FunctionEntry const> find_function(int32_t id)
{
    auto& reg = registry();
    std::shared_lock lock(reg.mutex);
    auto it = reg.table.find(id);
    if (it == reg.table.end())
        return nullptr;
    return it->second;
}

std::vector<FunctionEntry> function_table()
{
    auto& reg = registry();
    std::shared_lock lock(reg.mutex);
    std::vector<FunctionEntry> all;
    for (auto const& [id, entry] : reg.table)
        all.push_back(*entry);
    return all;
}

void register_function(FunctionEntry entry)
{
    auto& reg = registry();
    std::unique_lock lock(reg.mutex);
    if (auto it = reg.table.find(entry.id); it != reg.table.end()) {
        auto replaced = std::make_shared<FunctionEntry>(*it->second);
        replaced->handler = std::move(entry.handler);
        it->second = std::move(replaced);
    } else {
        auto const id = entry.id;
        reg.table.emplace(id, std::make_shared<FunctionEntry const>(std::move(entry)));
    }
}

std::string not_available_text(FunctionEntry const& entry)
{
    return fmt::format("The engine function {}::{} is not available yet.", entry.module, entry.name);
}

}

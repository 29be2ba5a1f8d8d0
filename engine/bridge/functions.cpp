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

    // The three arguments with which every viewer function opens its document afresh:
    // the file name (its extension picks the reader), the whole file, and its password.
    std::vector<WireType> with_source(std::vector<WireType> rest)
    {
        std::vector<WireType> args { Text, Bytes, OptionalText };
        args.insert(args.end(), rest.begin(), rest.end());
        return args;
    }

    FunctionEntry declare(int32_t id, char const* module, char const* name, std::vector<WireType> args, ResultType result)
    {
        return FunctionEntry { id, module, name, std::move(args), result, {} };
    }

    // The ids are the functions' positions when sorted by name, the edit function first
    // where an edit and a viewer function share a name. Id 0 is the bridge's own call that
    // answers the interface fingerprint, which the application uses to prove the whole road.
    std::map<int32_t, FunctionEntry> builtin_table()
    {
        using R = ResultType;
        std::map<int32_t, FunctionEntry> table;
        auto add = [&](FunctionEntry entry) { table.emplace(entry.id, std::move(entry)); };
        add(declare(0, "bridge", "api_content_hash", {}, R::U32));
        add(declare(1, "edit", "after_edit", { U64 }, R::Text));
        add(declare(2, "edit", "close_session", { U64 }, R::Nothing));
        add(declare(3, "edit", "comments", { U64 }, R::Text));
        add(declare(4, "edit", "doc_caret", { U64, Text, U32 }, R::Text));
        add(declare(5, "viewer", "doc_caret", with_source({ Text, U32 }), R::Text));
        add(declare(6, "viewer", "doc_find", with_source({ TextList, Bool, Bool }), R::Text));
        add(declare(7, "viewer", "doc_hit", with_source({ U32, F32, F32 }), R::Text));
        add(declare(8, "edit", "doc_selection", { U64, Text, Text, U32 }, R::Text));
        add(declare(9, "viewer", "doc_selection", with_source({ Text, Text, U32 }), R::Text));
        add(declare(10, "edit", "execute", { U64, Text, Text }, R::Text));
        add(declare(11, "edit", "execute_edit", { U64, Text, Text }, R::Text));
        add(declare(12, "edit", "format_state", { U64 }, R::Text));
        add(declare(13, "edit", "image_bytes", { U64, Text }, R::Bytes));
        add(declare(14, "viewer", "image_bytes", with_source({ Text }), R::Bytes));
        add(declare(15, "edit", "open_session", { Text, Bytes, OptionalText, OptionalText }, R::U64));
        add(declare(16, "edit", "page_count", { U64 }, R::U32));
        add(declare(17, "viewer", "page_count", with_source({}), R::U32));
        add(declare(18, "edit", "page_display", { U64, U32 }, R::Text));
        add(declare(19, "viewer", "page_display", with_source({ U32, Bool, Bool }), R::Text));
        add(declare(20, "edit", "pages_info", { U64 }, R::Text));
        add(declare(21, "viewer", "pages_info", with_source({ Bool, Bool }), R::Text));
        add(declare(22, "edit", "render_page", { U64, U32, F32 }, R::Bytes));
        add(declare(23, "viewer", "render_page", with_source({ U32, F32, Bool, Bool }), R::Bytes));
        add(declare(24, "edit", "save_session", { U64, Text }, R::Bytes));
        add(declare(25, "edit", "selection_state", { U64 }, R::Text));
        add(declare(26, "edit", "set_caret_by_hit", { U64, U32, F32, F32 }, R::Text));
        add(declare(27, "edit", "undo_state", { U64 }, R::Text));

        table[0].handler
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

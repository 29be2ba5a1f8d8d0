#pragma once
// The record types that `vellomar-probe json read TYPE` knows. A record type is one line in
// the register function of its group (types_<group>.cpp):
//     registry.add<doc::Pos>("Pos");

#include "engine/base/json/json.h"
#include "engine/base/try.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace vellomar::probe {

enum class From { Text, Tree, Content };
enum class As { Compact, Pretty, Tree, Count };

class Registry {
public:
    // Reads a value of the type from `input` and answers its text in the chosen form.
    using Runner = std::function<json::Result<std::string>(std::string_view input, From from, As as)>;

    template <class T> void add(std::string name)
    {
        m_types[std::move(name)] = [](std::string_view input, From from, As as) -> json::Result<std::string> {
            auto value = TRY(read<T>(input, from));
            switch (as) {
            case As::Compact:
                return json::to_compact(value);
            case As::Pretty:
                return json::to_pretty(value);
            case As::Tree:
                return json::tree_to_compact(json::to_tree(value));
            case As::Count:
                return std::to_string(json::count(value));
            }
            return std::string();
        };
    }

    Runner const* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    template <class T> static json::Result<T> read(std::string_view input, From from)
    {
        switch (from) {
        case From::Tree: {
            auto tree = TRY(json::parse_tree(input));
            return json::from_tree<T>(tree);
        }
        case From::Content: {
            auto content = TRY(json::parse_content(input));
            return json::from_content<T>(content);
        }
        case From::Text:
            break;
        }
        return json::from_text<T>(input);
    }

    std::map<std::string, Runner, std::less<>> m_types;
};

void register_types(Registry& registry);

// One group of record types each, in types_<group>.cpp.
void register_text_types(Registry& registry);
void register_document_types(Registry& registry);
void register_math_types(Registry& registry);
void register_styles_types(Registry& registry);
void register_drawing_types(Registry& registry);
void register_shapes_types(Registry& registry);
void register_tables_types(Registry& registry);
void register_controls_types(Registry& registry);
void register_section_types(Registry& registry);

}

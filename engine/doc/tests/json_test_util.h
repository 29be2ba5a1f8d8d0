#pragma once
// Reading one JSON text through each of the three inputs, for tests that compare them.

#include "engine/base/json/json.h"
#include "engine/base/try.h"

#include <string>
#include <string_view>

namespace vellomar::doc::testing {

enum class Input { Text, Tree, Content };

inline std::string_view input_name(Input i)
{
    return i == Input::Text ? "text" : i == Input::Tree ? "tree" : "content";
}

template <class T> json::Result<T> read_as(Input input, std::string_view text)
{
    switch (input) {
    case Input::Text:
        return json::from_text<T>(text);
    case Input::Tree: {
        auto tree = TRY(json::parse_tree(text));
        return json::from_tree<T>(tree);
    }
    case Input::Content: {
        auto content = TRY(json::parse_content(text));
        return json::from_content<T>(content);
    }
    }
    return std::unexpected(json::error("unreachable"));
}

// The error text of a read that must fail, without the place; empty when it succeeded.
template <class T> std::string error_of(Input input, std::string_view text)
{
    auto r = read_as<T>(input, text);
    return r ? std::string() : r.error().text;
}

inline constexpr Input kAllInputs[] = { Input::Text, Input::Tree, Input::Content };

}

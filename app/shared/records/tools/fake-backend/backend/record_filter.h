#pragma once

// The backend's filter language, as far as the App's filter binder writes it: comparisons
// with `=`, `!=`, `?=` and `~` between field paths, quoted texts, numbers, true, false and
// null, joined by `&&` and `||` (`&&` binds tighter) and grouped by parentheses. A quoted
// text ends at the first quote that is not preceded by a backslash, and only an escaped
// quote is undone. Anything else is refused, as the backend answers 400.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::fake_backend {

using Json = nlohmann::ordered_json;

// The backend's own bounds on a filter.
inline constexpr std::size_t maxFilterChars = 3500;
inline constexpr int maxFilterExpressions = 200;

struct FilterNode;

class RecordFilter {
public:
    static std::expected<RecordFilter, std::string> parse(std::string_view text);

    // Whether `record` passes; `auth` is the signed-in user's record (null when none), read
    // by `@request.auth.<field>`.
    bool matches(Json const& record, Json const& auth) const;

private:
    std::shared_ptr<FilterNode const> m_root;
};

} // namespace tessarin::fake_backend

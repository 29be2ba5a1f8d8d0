#pragma once

#include <expected>
#include <utility>

// TRY(expr) propagates an error in one line. `expr` yields a std::expected; when it holds
// an error, the enclosing function returns that error as its own std::unexpected, and
// otherwise the whole TRY(...) is the value (nothing for std::expected<void, E>):
//
//     Paragraph& para = TRY(doc.para_mut(story, path));
//     TRY(check_depth(depth));
//
// The error converts to the caller's error type, so a function returning
// std::expected<U, E2> may TRY an expression of std::expected<T, E> when E2 can be made
// from E. It is a GNU statement expression (g++ and clang both have them); it cannot be
// used in a coroutine, where `return` is not allowed. The App's header defines the same
// macro under the same guard, so a file may include both. The value is taken with `*`
// rather than value(): the error was ruled out the line before, and value()'s check and
// throw path kept the JSON reader's recursive functions from being inlined (its reads ran
// at about half speed).
#ifndef TRY
#define TRY(...)                                                                                                       \
    ({                                                                                                                 \
        auto&& try_result_ = (__VA_ARGS__);                                                                            \
        if (!try_result_)                                                                                              \
            return std::unexpected(std::forward<decltype(try_result_)>(try_result_).error());                          \
        *std::forward<decltype(try_result_)>(try_result_);                                                             \
    })
#endif

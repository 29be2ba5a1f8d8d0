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
// used in a coroutine, where `return` is not allowed. The engine's header defines the same
// macro with the same text, so a file may include both.
#ifndef TRY
#define TRY(...)                                                                                                       \
    ({                                                                                                                 \
        auto&& try_result_ = (__VA_ARGS__);                                                                            \
        if (!try_result_)                                                                                              \
            return std::unexpected(std::forward<decltype(try_result_)>(try_result_).error());                          \
        std::forward<decltype(try_result_)>(try_result_).value();                                                      \
    })
#endif

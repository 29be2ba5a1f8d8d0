#pragma once
// What every probe command prints: a result line on standard output, or "error: MESSAGE"
// on standard error with exit status 1.

#include <cstdio>
#include <string>

namespace vellomar::probe {

inline int fail(std::string const& message)
{
    std::fprintf(stderr, "error: %s\n", message.c_str());
    return 1;
}

inline void print(std::string const& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

}

// vellomar-probe: checks the engine's JSON forms from outside the code.
//
//   vellomar-probe json parse [FILE|-]
//   vellomar-probe json read TYPE [--from text|tree|content] [--as compact|pretty|tree|count] [FILE|-]
//   vellomar-probe json f32 VALUE...
//   vellomar-probe json types
//   vellomar-probe para COMMAND ...   (paragraph edits, see para.cpp)
//   vellomar-probe doc roundtrip|paths|text [FILE|-]   (native JSON documents, see doc.cpp)
//   vellomar-probe math|eq COMMAND ...   (equations and EQ field instructions, see math.cpp)
//
// Input comes from FILE, or from standard input when FILE is "-" or missing. Failures print
// "error: MESSAGE" on standard error and exit with status 1; usage mistakes exit with 2.

#include "doc.h"
#include "families.h"
#include "para.h"
#include "registry.h"

#include "engine/base/json/json.h"
#include "engine/base/limits.h"

#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <new>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace vellomar;

// Inputs are read whole; this bounds what one call may load.
constexpr size_t kMaxInput = size_t(1) << 30;

int usage()
{
    std::fputs(
        "usage: vellomar-probe json parse [FILE|-]\n"
        "       vellomar-probe json read TYPE [--from text|tree|content] [--as compact|pretty|tree|count] [FILE|-]\n"
        "       vellomar-probe json f32 VALUE...\n"
        "       vellomar-probe json types\n"
        "       vellomar-probe para COMMAND ... (paragraph edits; run without a command for the list)\n"
        "       vellomar-probe doc roundtrip|paths|text [FILE|-]\n"
        "       vellomar-probe math|eq COMMAND ... (equations; run without a command for the list)\n",
        stderr);
    return 2;
}

int fail(std::string const& message)
{
    std::fprintf(stderr, "error: %s\n", message.c_str());
    return 1;
}

std::optional<std::string> read_input(std::string const& name, std::string& problem)
{
    int fd = 0;
    if (name != "-") {
        fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            problem = "cannot open " + name;
            return std::nullopt;
        }
        struct stat st { };
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            problem = name + " is not a regular file";
            return std::nullopt;
        }
        // A file over the cap is refused from its size, before any of it is read.
        if (uint64_t(st.st_size) > kMaxInput) {
            ::close(fd);
            problem = name + " is larger than 1 GiB";
            return std::nullopt;
        }
        ::fcntl(fd, F_SETFL, 0);
    }
    std::string data;
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            problem = "cannot read " + name;
            data.clear();
            break;
        }
        if (n == 0)
            break;
        if (data.size() + size_t(n) > kMaxInput) {
            problem = name + " is larger than 1 GiB";
            data.clear();
            break;
        }
        data.append(buf, size_t(n));
    }
    if (fd != 0)
        ::close(fd);
    if (!problem.empty())
        return std::nullopt;
    return data;
}

void print(std::string const& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

int json_parse(std::vector<std::string> const& args)
{
    if (args.size() > 1)
        return usage();
    std::string problem;
    auto input = read_input(args.empty() ? "-" : args[0], problem);
    if (!input)
        return fail(problem);
    auto content = json::parse_content(*input);
    if (!content)
        return fail(content.error().message());
    print(json::content_to_compact(*content));
    return 0;
}

int json_read(std::vector<std::string> const& args, probe::Registry const& registry)
{
    if (args.empty())
        return usage();
    auto const* runner = registry.find(args[0]);
    if (!runner)
        return fail("unknown type " + args[0]);
    probe::From from = probe::From::Text;
    probe::As as = probe::As::Compact;
    std::optional<std::string> file;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string const& a = args[i];
        if ((a == "--from" || a == "--as") && i + 1 < args.size()) {
            std::string const& v = args[++i];
            if (a == "--from") {
                if (v == "text")
                    from = probe::From::Text;
                else if (v == "tree")
                    from = probe::From::Tree;
                else if (v == "content")
                    from = probe::From::Content;
                else
                    return usage();
            } else {
                if (v == "compact")
                    as = probe::As::Compact;
                else if (v == "pretty")
                    as = probe::As::Pretty;
                else if (v == "tree")
                    as = probe::As::Tree;
                else if (v == "count")
                    as = probe::As::Count;
                else
                    return usage();
            }
        } else if (!file && (a == "-" || a.rfind("--", 0) != 0)) {
            file = a;
        } else {
            return usage();
        }
    }
    std::string problem;
    auto input = read_input(file.value_or("-"), problem);
    if (!input)
        return fail(problem);
    auto out = (*runner)(*input, from, as);
    if (!out)
        return fail(out.error().message());
    print(*out);
    return 0;
}

int json_f32(std::vector<std::string> const& args)
{
    if (args.empty())
        return usage();
    // Each value is taken as the nearest 32-bit float (decimal, or nan and inf, which are
    // written as null); one that is not a number makes the exit status 1.
    int status = 0;
    for (auto const& a : args) {
        float v = 0;
        char const* first = a.data() + (a.starts_with('+') ? 1 : 0);
        auto res = std::from_chars(first, a.data() + a.size(), v);
        if (res.ec != std::errc() || res.ptr != a.data() + a.size())
            status = fail("not a 32-bit float: " + a);
        else
            print(json::to_compact(v));
    }
    return status;
}

}

int run(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "para")
        return probe::para_main(std::vector<std::string>(args.begin() + 1, args.end()), read_input);
    if (!args.empty() && args[0] == "doc")
        return probe::doc_main(std::vector<std::string>(args.begin() + 1, args.end()), read_input);
    if (auto status = probe::run_family(args, read_input))
        return *status;
    if (args.size() < 2 || args[0] != "json")
        return usage();
    std::string command = args[1];
    args.erase(args.begin(), args.begin() + 2);
    probe::Registry registry;
    probe::register_types(registry);
    if (command == "parse")
        return json_parse(args);
    if (command == "read")
        return json_read(args, registry);
    if (command == "f32")
        return json_f32(args);
    if (command == "types" && args.empty()) {
        for (auto const& name : registry.names())
            print(name);
        return 0;
    }
    return usage();
}

// Running out of memory is reported like any other failure (status 1), never as an abort.
int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (std::bad_alloc const&) {
        std::fprintf(stderr, "error: %s\n", base::limits::kOutOfMemoryText);
        return 1;
    }
}

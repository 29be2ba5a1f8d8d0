// The entry point of every fuzz target in ordinary builds: runs the target once on each
// file named on the command line, and on every regular file inside each named folder
// (recursively, in name order so runs repeat), after one run on the empty input. A crash
// or a failed check aborts the process, which is what ctest reports. The fuzz preset
// links AFL++'s driver instead and never uses this file.
//
//   fuzz_bridge_wire tests/data/fuzz/fuzz_bridge_wire crash-1

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// Inputs larger than this are not seeds but accidents (a build folder named by mistake).
constexpr std::uintmax_t kMaxInputBytes = 16u << 20;

// Like libFuzzer, the empty input is a valid pointer with no bytes, never null.
uint8_t const kEmpty[1] = { 0 };

bool runFile(fs::path const& path)
{
    std::error_code error;
    auto const size = fs::file_size(path, error);
    if (error) {
        std::fprintf(stderr, "fuzz driver: cannot read %s: %s\n", path.c_str(), error.message().c_str());
        return false;
    }
    if (size > kMaxInputBytes) {
        std::fprintf(stderr, "fuzz driver: %s is larger than %ju bytes\n", path.c_str(), kMaxInputBytes);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<char> const bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "fuzz driver: cannot read %s\n", path.c_str());
        return false;
    }
    // A copy of exactly the input's size, so a harness reading past the end is caught by
    // the sanitizers of the asan build.
    std::vector<uint8_t> const input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.empty() ? kEmpty : input.data(), input.size());
    return true;
}

// The regular files under a folder, in name order.
std::vector<fs::path> filesUnder(fs::path const& folder, std::error_code& error)
{
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file())
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    LLVMFuzzerTestOneInput(kEmpty, 0);

    size_t runs = 0;
    for (int i = 1; i < argc; ++i) {
        fs::path const path(argv[i]);
        std::error_code error;
        if (fs::is_directory(path, error)) {
            auto const files = filesUnder(path, error);
            if (error) {
                std::fprintf(stderr, "fuzz driver: cannot list %s: %s\n", path.c_str(), error.message().c_str());
                return 1;
            }
            for (auto const& file : files) {
                if (!runFile(file))
                    return 1;
                ++runs;
            }
        } else {
            if (!runFile(path))
                return 1;
            ++runs;
        }
    }
    // A seed list that names nothing means the test replays nothing: say so loudly.
    if (runs == 0) {
        std::fprintf(stderr, "fuzz driver: no input files found\n");
        return 1;
    }
    std::printf("fuzz driver: %zu inputs ran without a fault\n", runs);
    return 0;
}

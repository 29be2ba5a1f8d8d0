// Writes the hostile metafile corpus into a folder: small cases as they are, large ones
// gzip-compressed. Run once; the files are committed.
//   make-metafile-hostile OUT_FOLDER

#include "tests/support/metafile_hostile.h"

#include <cstdio>
#include <zlib.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: make-metafile-hostile OUT_FOLDER\n", stderr);
        return 2;
    }
    std::string const folder = argv[1];
    for (auto const& c : tessarin::test_support::hostile::corpus()) {
        auto const bytes = c.make();
        if (c.large) {
            gzFile f = gzopen((folder + "/" + c.name + ".gz").c_str(), "wb9");
            if (!f || gzwrite(f, bytes.data(), unsigned(bytes.size())) != int(bytes.size()) || gzclose(f) != Z_OK)
                return 1;
        } else {
            FILE* f = std::fopen((folder + "/" + c.name).c_str(), "wb");
            if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
                return 1;
        }
    }
    return 0;
}

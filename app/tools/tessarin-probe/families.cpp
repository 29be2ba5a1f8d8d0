#include "family.h"

namespace tessarin::probe {

int runModel(QStringList const& args);
int runDateTime(QStringList const& args);
int runDelta(QStringList const& args);
int runHarness(QStringList const& args);
int runMarkdown(QStringList const& args);

std::vector<Family> const& families()
{
    static std::vector<Family> const list {
        { "model", "read TYPE [--record] [FILE|-]\nequal TYPE FILE1 FILE2\ntypes", &runModel },
        { "datetime", "[--lenient] TEXT...", &runDateTime },
        { "delta", "from-plain|from-markdown|to-plain|valid|looks-like-markdown|initial [FILE|-]", &runDelta },
        { "harness",
            "[--cwd DIR] TOOL 'JSON'\n--session [--cwd DIR]\nvalidate --name NAME SCHEMA_FILE 'ARGS'\npairing "
            "[FILE|-]\nhashline view FILE [--path P] [--sel SEL]\nhashline tag FILE\nhashline parse "
            "PATCH_FILE\nhashline apply FILE PATCH_FILE",
            &runHarness },
        { "md",
            "PASS [--streaming] [FILE|-]\nchain chat|document|plain [--streaming] "
            "[FILE|-]\nnodes|links|group-citations [FILE|-]\nlink-url|cite-label|shorten TEXT",
            &runMarkdown },
    };
    return list;
}

} // namespace tessarin::probe

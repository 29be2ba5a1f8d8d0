#include "family.h"

namespace tessarin::probe {

int runModel(QStringList const& args);
int runDateTime(QStringList const& args);
int runDelta(QStringList const& args);

std::vector<Family> const& families()
{
    static std::vector<Family> const list {
        { "model", "read TYPE [--record] [FILE|-]\nequal TYPE FILE1 FILE2\ntypes", &runModel },
        { "datetime", "[--lenient] TEXT...", &runDateTime },
        { "delta", "from-plain|from-markdown|to-plain|valid|looks-like-markdown|initial [FILE|-]", &runDelta },
    };
    return list;
}

} // namespace tessarin::probe

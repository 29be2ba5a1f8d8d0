// tessarin-probe harness hashline …: the hashline view and patch language.

#include "family.h"
#include "harness_family.h"

namespace tessarin::probe {

int runHashline(QStringList const& args)
{
    Q_UNUSED(args);
    return failWith(QStringLiteral("the hashline commands are not available yet"));
}

} // namespace tessarin::probe

#include "engine/doc/root/perm_range.h"

#include "engine/doc/section/settings.h"

namespace vellomar::doc {

bool PermRange::everyone() const { return same_prop_name(group, "everyone"); }

}

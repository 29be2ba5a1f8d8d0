#include "engine/bridge/fingerprint.h"

namespace vellomar::bridge {

int32_t content_hash() { return kApiContentHash; }

}

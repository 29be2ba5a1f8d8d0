#include "engine/base/qtless.h"
#include "engine/bridge/wire.h"

#pragma once
// A platform header reaching up into the shell.
#include "app/platform/values/json.h"
#include "app/core/shell/shell.h"

#pragma once
#include <queue>
#include <QString>
#include "app/platform/values/json.h"

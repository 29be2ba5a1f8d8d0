#pragma once
#include "app/platform/files/files.h"

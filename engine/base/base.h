#pragma once
// Engine base: the utilities every engine area builds on.
//   base64.h   strict standard base64
//   siphash.h  SipHash-1-3 content fingerprints
//   log.h      one spdlog logger per module path
//   limits.h   engine-wide size and depth limits
//   cow.h      copy on write for shared model values
//   rev.h      the process-wide edit stamp REV
//   hex.h      hexadecimal digit values

#include "engine/base/base64.h"
#include "engine/base/cow.h"
#include "engine/base/hex.h"
#include "engine/base/limits.h"
#include "engine/base/log.h"
#include "engine/base/rev.h"
#include "engine/base/siphash.h"

#pragma once

// Files at the edge of the App: writing the files it owns (atomically, owner-only) and
// reading files that others may have put in place (bounded, never blocking, regular files
// only, one consistent version).
//   writeFileAtomically, quarantineFile, readRegularFile, describeFileRead

#include "app/platform/files/owned_file.h"
#include "app/platform/files/regular_file.h"

#pragma once

// The owned-file writer lives in app/platform/files; this name stays for code that still
// includes it from here. New code includes "app/platform/files/owned_file.h".

#include "app/platform/files/owned_file.h"

namespace tessarin::prefs {

using files::quarantineFile;
using files::writeFileAtomically;

} // namespace tessarin::prefs

#pragma once

// Document versioning: every change to a user file, by the user or the assistant, recorded
// as an immutable version with its content stored once per SHA-256 digest.
//
//   VersionStore              record, read, move, restore, prune, compact, maintain
//   runStartupMaintenance     once per database opening: crash residue, duplicates, orphans
//   VersionFileStorage        the blob files and the per-version files of earlier builds
//   sha256OfBytes, hashVersionBytes, documentIdFor
//   extractPreview, extractVersionPreview, VersionPreview, PreviewKind
//   extOf, mimeOf, isExcludedFromVersioning, isFirstClass
//   wrapWithVersioning, trackBytes, readVersionFileBytes, versionFileSize
//   WorkspaceSnapshotter      whole-folder captures around shell commands

#include "app/core/versioning/file_types.h"
#include "app/core/versioning/hashing.h"
#include "app/core/versioning/preview.h"
#include "app/core/versioning/tool_wrapper.h"
#include "app/core/versioning/version_file_storage.h"
#include "app/core/versioning/version_store.h"
#include "app/core/versioning/version_types.h"
#include "app/core/versioning/workspace_snapshotter.h"

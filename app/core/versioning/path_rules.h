#pragma once
// Path rules of the version store: normalisation, containment and re-rooting.

#include <QString>

namespace tessarin::versioning {

// POSIX path normalisation as the store compares paths: repeated separators collapse, "."
// segments go, ".." segments resolve where they can (at the root they vanish, in a
// relative path they stay in front), a trailing separator goes; "" becomes ".".
QString normalizePath(QString const& path);

// Whether `child` lies strictly inside `parent` (both already normalised).
bool isStrictlyWithin(QString const& parent, QString const& child);

// `child` (inside `parent`, both normalised) re-rooted under `newParent`.
QString rebasePath(QString const& child, QString const& parent, QString const& newParent);

// The last segment of a path, or the whole path when that segment is empty.
QString lastSegmentOr(QString const& path);

} // namespace tessarin::versioning

#pragma once
// File kinds by extension: mime types and the files never versioned.

#include <QString>

namespace tessarin::versioning {

// The lower-case extension of the last segment of a path or name (after the last "/" and
// then the last backslash); empty when there is no dot or the dot ends the name.
QString extOf(QString const& pathOrName);
// The mime type of a path's extension; "application/octet-stream" for unknown ones.
QString mimeOf(QString const& pathOrName);
// Video files are never versioned: their content is large and rarely edited here.
bool isExcludedFromVersioning(QString const& pathOrName);
// The formats that get a text or image preview.
bool isFirstClass(QString const& pathOrName);
// The last segment of a path: the part after the last "/", then after the last backslash.
QString fileNameOf(QString const& path);

} // namespace tessarin::versioning

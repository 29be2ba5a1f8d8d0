#pragma once

// What the detail panel needs of the file explorer's path handling: turning a raw path or
// file URL into a local path, and choosing the tab that previews or describes a file. The
// explorer's own versions replace these small ones (which resolve absolute paths and file
// URLs only, and know the common text extensions) when it lands.

#include "app/shared/detail/detail_tab.h"

#include <QString>

#include <optional>

namespace tessarin::detail {

// The trimmed text as a file URL's path or an absolute path, normalised; none otherwise.
std::optional<QString> normalizeLocalExplorerPath(QString const& raw);
// The normalised path when that file exists; none otherwise.
std::optional<QString> resolveLocalExplorerPath(QString const& raw);
// A PDF, Word, image or text tab for the path; none for other files and empty paths.
std::optional<DetailTab> previewDetailTabForLocalPath(QString const& raw, QString const& title = {});
// The preview tab, or else a file information tab; never none.
DetailTab detailTabForLocalPath(QString const& path, QString const& title = {}, bool readOnlyText = false);
// The language id of a text or code extension, none when the extension is not one.
std::optional<QString> languageIdForExtension(QString const& extension);

} // namespace tessarin::detail

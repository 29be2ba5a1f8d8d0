#pragma once

// Where a regulation's PDF lives. A regulation's PDF can be recorded in four places: the
// stored file row of its extraction (`download_url`, `original_url`) and the regulation
// record's `link_download` pairs and `link_preview` text. These pure functions turn them into
// one usable address.

#include "app/platform/values/json.h"

#include <QString>
#include <optional>

namespace tessarin::agent_tools {

struct RegulationPdfUris {
    QString primary; // may be empty
    std::optional<QString> secondary;
};

// Absolute addresses, absolute paths and drive paths stay as they are (trimmed); a location
// whose first segment looks like a host name ("example.org/a.pdf") becomes an HTTPS address.
QString absolutePdfUrl(QString const& location);

// The preferred address: the stored download URL, the link download address, the stored
// original address, else the link preview address; the second choice is the preview address
// (or the link download address when the preview is already the first choice).
RegulationPdfUris resolveRegulationPdfUris(std::optional<QString> const& storedDownloadUrl,
    std::optional<QString> const& storedOriginalUrl, QString const& linkDownloadUri, QString const& linkPreviewUri);

// The address of the first `link_download` pair, trimmed; later pairs are not looked at.
std::optional<QString> firstLinkDownloadUri(values::Json const* linkDownload);

} // namespace tessarin::agent_tools

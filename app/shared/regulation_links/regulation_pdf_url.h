#pragma once

// Regulation PDF addresses as the corpus gives them are untidy: a JSON list of links, an
// address inside a sentence, a bare host and path, or the official database's reader page
// instead of its download. These helpers turn such a text into one absolute address and
// pick the link that most likely is the PDF itself.

#include <QString>

#include <optional>
#include <utility>

namespace tessarin::regulation_links {

// The host of the official regulation database, whose reader pages ("/read/...") have a
// download twin ("/Download/..."). A setting so that a mirror can be named instead.
QString officialRegulationHost();
void setOfficialRegulationHost(QString host);

// The cleaned absolute address of a link text, or "" for an empty text.
QString normalizeRegulationPdfUrl(QString const& text);

// Whether a normalised address names a PDF file rather than a viewer page.
bool looksLikePdfUrl(QString const& url);

struct PdfSource {
    std::optional<QString> fallback;
    QString primary;
};

// Normalises both candidates and returns the fallback and the primary address.
PdfSource choosePdfSource(std::optional<QString> const& first, std::optional<QString> const& second);

} // namespace tessarin::regulation_links

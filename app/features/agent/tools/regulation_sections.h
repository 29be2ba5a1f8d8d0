#pragma once

// The extracted sections of a regulation (chapters, parts, articles with the page each starts
// on) and the pure text rules the content source applies to them: how a pasal argument is
// normalised to a section title, which terms a keyword search tries, and the snippet shown
// around a match.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessarin::agent_tools {

struct RegulationSection {
    QString id;
    QString title; // trimmed, for example "Pasal 5" or "BAB II"
    int pageNumber = 1;
    int sectionIndex = 0;
    std::optional<QString> content; // only when the read asked for it
};

struct RegulationSectionHit {
    RegulationSection section;
    QString snippet;
    bool titleMatch = false;
};

// The section outline of one extraction: exactly one of `fileId` and `docId` is set.
struct RegulationContentIndex {
    std::vector<RegulationSection> sections;
    std::optional<QString> fileId;
    std::optional<QString> docId;
    std::optional<QString> downloadUrl;
    std::optional<QString> originalUrl;
    std::optional<QDateTime> uploadedAt;

    // The sections by section index, ties by page, both ascending.
    std::vector<RegulationSection> sorted() const;
    // The highest page a section starts on; 0 without sections.
    int maxPage() const;
    bool hasExtractedText() const { return !sections.empty(); }
};

// "pasal 5", "5" and "Pasal  5" all become "Pasal 5"; other headings ("BAB II") stay as they
// are, with white space collapsed.
QString normalizePasal(QString const& pasal);
// The query itself, then up to three of its words longer than two characters, without repeats.
QStringList searchTerms(QString const& query);
// About 300 characters of the content around the first match of the query (or of one of its
// search terms), with "…" where the text was cut.
QString snippet(QString const& content, QString const& query);

} // namespace tessarin::agent_tools

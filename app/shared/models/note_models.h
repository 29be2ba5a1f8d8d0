#pragma once

// Notes on a regulation's document, optionally anchored to a stretch of text in its PDF.
// One reader serves backend records, local database rows and the PDF reader's stored notes,
// and brings the shapes older versions wrote to the current one.

#include "app/shared/models/regulation_models.h"

namespace tessarin::models {

// Where a note sits in a PDF: pages and character positions, with the selected text and a
// little context so the anchor can be found again.
struct PdfSelectionPayload {
    Integer anchorVersion = 1;
    std::optional<QString> documentKey;
    std::optional<QString> documentFingerprint;
    std::optional<QString> prefix;
    std::optional<QString> suffix;
    Integer startPage = 0;
    Integer startCharIndex = 0;
    Integer endPage = 0;
    Integer endCharIndex = 0; // inclusive
    QString selectedText;
    std::optional<QString> color;

    // Strict: numbers are truncated toward zero, a value of the wrong kind fails.
    static std::expected<PdfSelectionPayload, ModelError> fromJson(Json const& object);
};

struct RegulationNote {
    QString id;
    QString regulationId;
    std::optional<QString> title;
    QString note;
    std::optional<QString> noteDelta;
    Integer page = 0;
    DateTime createdAt;
    DateTime updatedAt;
    std::optional<Integer> linkIndex;
    std::optional<QString> linkSource;
    std::optional<QString> color;
    std::optional<QString> documentKey;
    std::optional<QString> sourceFileId;
    QString kind = QStringLiteral("note");
    std::optional<PdfSelectionPayload> pdfSelection;
    std::optional<Regulations> regulation;

    // The one note reader; works on a copy, the caller's object is never changed.
    static std::expected<RegulationNote, ModelError> fromJson(Json const& object);
};

struct RegulationNoteResponse {
    QList<RegulationNote> results;
    Pagination pagination;
};

// The implementation of RegulationNote::fromJson: legacy rewrites on a copy, then the
// strict note reading.
std::expected<RegulationNote, ModelError> _regulationNoteFromJson(Json const& object);

// The tolerant anchor reading of a note: an implausible anchor is dropped, a plausible one
// that the strict reader refuses fails the note.
std::expected<std::optional<PdfSelectionPayload>, ModelError> _pdfSelectionFromJson(Json const* value);

// The anchor object inside the one level of nesting older versions wrote under
// "pdf_selection" or "pdf_text_ranges", else the object itself.
Json const& unwrapLegacyAnchor(Json const& object);

// The legacy rewrites of a stored note, applied to a copy before the strict reading.
Json normalizeLegacyNote(Json object);

template <> struct ModelTraits<PdfSelectionPayload> {
    using R = PdfSelectionPayload;
    static constexpr char const* name = "PdfSelectionPayload";
    static constexpr auto fields = std::tuple {
        field("anchor_version", "anchorVersion", &R::anchorVersion, truncatedOrDefault),
        field("document_key", "documentKey", &R::documentKey),
        field("document_fingerprint", "documentFingerprint", &R::documentFingerprint),
        field("prefix", "prefix", &R::prefix),
        field("suffix", "suffix", &R::suffix),
        field("start_page", "startPage", &R::startPage, truncated),
        field("start_char_index", "startCharIndex", &R::startCharIndex, truncated),
        field("end_page", "endPage", &R::endPage, truncated),
        field("end_char_index", "endCharIndex", &R::endCharIndex, truncated),
        field("selected_text", "selectedText", &R::selectedText),
        field("color", "color", &R::color),
    };
};

template <> struct ModelTraits<RegulationNote> {
    using R = RegulationNote;
    static constexpr char const* name = "RegulationNote";
    static constexpr auto fields = std::tuple {
        field("id", "id", &R::id),
        field("regulation_id", "regulationId", &R::regulationId),
        field("title", "title", &R::title),
        field("note", "note", &R::note),
        field("note_delta", "noteDelta", &R::noteDelta),
        field("page", "page", &R::page, truncated),
        field("created_at", "createdAt", &R::createdAt),
        field("updated_at", "updatedAt", &R::updatedAt),
        field("link_index", "linkIndex", &R::linkIndex, truncated),
        field("link_source", "linkSource", &R::linkSource),
        field("color", "color", &R::color),
        field("document_key", "documentKey", &R::documentKey),
        field("source_file_id", "sourceFileId", &R::sourceFileId),
        field("kind", "kind", &R::kind, orDefault),
        field("pdf_selection", "pdfSelection", &R::pdfSelection, {}, &_pdfSelectionFromJson),
        field("regulation", "regulation", &R::regulation),
    };
};

template <> struct ModelTraits<RegulationNoteResponse> {
    static constexpr char const* name = "RegulationNoteResponse";
    static constexpr auto fields = std::tuple {
        field("results", "results", &RegulationNoteResponse::results),
        field("pagination", "pagination", &RegulationNoteResponse::pagination),
    };
};

} // namespace tessarin::models

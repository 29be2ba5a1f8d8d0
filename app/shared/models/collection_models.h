#pragma once

// Collections (topics) with their regulations, notes and the user's rights on them.

#include "app/shared/models/note_models.h"

namespace tessarin::models {

struct Topic {
    QString id;
    QString title;
    std::optional<QString> description;
    std::optional<DateTime> creationDate;
    std::optional<DateTime> updatedAt;
    std::optional<bool> isPublic;
    std::optional<QString> creatorName;
    std::optional<QString> article;
    std::optional<QString> articleDelta;
    std::optional<DateTime> articleDate;
    std::optional<bool> isBookmarked;
};

struct Topics {
    QString id;
    QString title;
    std::optional<QString> description;
    std::optional<DateTime> createdAt;
    std::optional<DateTime> updatedAt;
    std::optional<bool> isPublic;
};

struct TopicsResponse {
    QList<Topics> results;
    Pagination pagination;
};

struct TopicRegulations {
    QString id;
    std::optional<Integer> orderlist;
    std::optional<DateTime> addedDate;
    std::optional<QString> notes;
    std::optional<double> distance;
    std::optional<Regulations> regulation;
    std::optional<Topics> topic;
};

struct TopicRegulationsResponse {
    QList<TopicRegulations> results;
    Pagination pagination;
};

struct TopicPermissions {
    bool canRead = false;
    bool canEdit = false;
    bool canDelete = false;
    bool isCreator = false;
    bool isPublic = false;
};

struct TopicNote {
    QString id;
    QString topicId;
    std::optional<QString> title;
    QString note;
    std::optional<QString> noteDelta;
    Integer page = 0;
    DateTime createdAt;
    DateTime updatedAt;
    std::optional<QString> linkSource;
    std::optional<QString> color;
    std::optional<QString> documentKey;
    std::optional<QString> sourceFileId;
    std::optional<QString> sourceRegulationId;
    std::optional<QString> sourceNoteId;
    std::optional<QString> snapshotQuote;
    QString kind = QStringLiteral("note");
    std::optional<PdfSelectionPayload> pdfSelection;
};

struct TopicNoteResponse {
    QList<TopicNote> results;
    Pagination pagination;
};

// The reader of collection notes (backend records and local rows alike); the caller's
// object is never changed.
std::expected<TopicNote, ModelError> _topicNoteFromJson(Json const& object);
// Unlike the regulation note's anchor reading, any anchor that cannot be read is dropped
// here and never fails the note.
std::optional<PdfSelectionPayload> _topicPdfSelectionFromJson(Json const* value);
Json _topicPdfSelectionToJson(std::optional<PdfSelectionPayload> const& selection);
std::expected<std::optional<PdfSelectionPayload>, ModelError> readTopicPdfSelection(Json const* value);

template <> struct ModelTraits<Topic> {
    using R = Topic;
    static constexpr char const* name = "Topic";
    static constexpr auto fields = std::tuple {
        field("id", "id", &R::id),
        field("title", "title", &R::title),
        field("description", "description", &R::description),
        field("created_at", "creationDate", &R::creationDate),
        field("updated_at", "updatedAt", &R::updatedAt),
        field("is_public", "isPublic", &R::isPublic),
        field("creator_name", "creatorName", &R::creatorName),
        field("article", "article", &R::article),
        field("article_delta", "articleDelta", &R::articleDelta),
        field("article_date", "articleDate", &R::articleDate),
        field("is_bookmarked", "isBookmarked", &R::isBookmarked),
    };
};

template <> struct ModelTraits<Topics> {
    using R = Topics;
    static constexpr char const* name = "Topics";
    static constexpr auto fields = std::tuple {
        field("id", "id", &R::id),
        field("title", "title", &R::title),
        field("description", "description", &R::description),
        field("created_at", "createdAt", &R::createdAt),
        field("updated_at", "updatedAt", &R::updatedAt),
        field("is_public", "isPublic", &R::isPublic),
    };
};

template <> struct ModelTraits<TopicsResponse> {
    static constexpr char const* name = "TopicsResponse";
    static constexpr auto fields = std::tuple {
        field("results", "results", &TopicsResponse::results),
        field("pagination", "pagination", &TopicsResponse::pagination),
    };
};

template <> struct ModelTraits<TopicRegulations> {
    using R = TopicRegulations;
    static constexpr char const* name = "TopicRegulations";
    static constexpr auto fields = std::tuple {
        field("id", "id", &R::id),
        field("orderlist", "orderlist", &R::orderlist),
        field("added_date", "addedDate", &R::addedDate),
        field("notes", "notes", &R::notes),
        field("distance", "distance", &R::distance),
        field("regulation", "regulation", &R::regulation),
        field("topic", "topic", &R::topic),
    };
};

template <> struct ModelTraits<TopicRegulationsResponse> {
    static constexpr char const* name = "TopicRegulationsResponse";
    static constexpr auto fields = std::tuple {
        field("results", "results", &TopicRegulationsResponse::results),
        field("pagination", "pagination", &TopicRegulationsResponse::pagination),
    };
};

template <> struct ModelTraits<TopicPermissions> {
    using R = TopicPermissions;
    static constexpr char const* name = "TopicPermissions";
    static constexpr auto fields = std::tuple {
        field("can_read", "canRead", &R::canRead),
        field("can_edit", "canEdit", &R::canEdit),
        field("can_delete", "canDelete", &R::canDelete),
        field("is_creator", "isCreator", &R::isCreator),
        field("is_public", "isPublic", &R::isPublic),
    };
};

template <> struct ModelTraits<TopicNote> {
    using R = TopicNote;
    static constexpr char const* name = "TopicNote";
    static constexpr auto fields = std::tuple {
        field("id", "id", &R::id),
        field("topic_id", "topicId", &R::topicId),
        field("title", "title", &R::title),
        field("note", "note", &R::note),
        field("note_delta", "noteDelta", &R::noteDelta),
        field("page", "page", &R::page, truncatedOrDefault),
        field("created_at", "createdAt", &R::createdAt),
        field("updated_at", "updatedAt", &R::updatedAt),
        field("link_source", "linkSource", &R::linkSource),
        field("color", "color", &R::color),
        field("document_key", "documentKey", &R::documentKey),
        field("source_file_id", "sourceFileId", &R::sourceFileId),
        field("source_regulation_id", "sourceRegulationId", &R::sourceRegulationId),
        field("source_note_id", "sourceNoteId", &R::sourceNoteId),
        field("snapshot_quote", "snapshotQuote", &R::snapshotQuote),
        field("kind", "kind", &R::kind, orDefault),
        field("pdf_selection", "pdfSelection", &R::pdfSelection, {}, &readTopicPdfSelection),
    };
};

template <> struct ModelTraits<TopicNoteResponse> {
    static constexpr char const* name = "TopicNoteResponse";
    static constexpr auto fields = std::tuple {
        field("results", "results", &TopicNoteResponse::results),
        field("pagination", "pagination", &TopicNoteResponse::pagination),
    };
};

} // namespace tessarin::models

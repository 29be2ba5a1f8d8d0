#pragma once

// The regulation corpus as the regulation, search, bookmark, collection, note and document
// features pass it around: the full regulation, the regulation as a list item and its pages,
// status links, bookmarks, files, Constitutional Court decisions and the page descriptor.

#include "app/shared/models/field_table.h"

namespace tessarin::models {

// The page descriptor of every paged list.
struct Pagination {
    Integer totalPages = 0;
    Integer currentPage = 1; // pages count from 1
    Integer pageSize = 20;

    // What list services answer when there is nothing to show (signed out, access refused).
    static Pagination empty() { return { 0, 1, 20 }; }
};

// A regulation as a list item.
struct Regulations {
    QString id;
    QString title;
    QString titleOnly;
    QString abbr;
    std::optional<QString> slug;
    std::optional<QString> entity;
    std::optional<bool> isValid;
    std::optional<bool> isChanged;
    bool isBookmarked = false;
    std::optional<QString> linkPreview;
    std::optional<QString> thumbnailUrl;
    std::optional<DateTime> insertedAt;
    std::optional<DateTime> updatedAt;
    std::optional<DateTime> created;
    std::optional<DateTime> updated;

    // Strict: a required key absent, null or of another kind fails the read.
    static std::expected<Regulations, ModelError> fromJson(Json const& object);
};

// Whether the item's update time lies at least two whole hours from its insertion time,
// either way. `updated` is preferred over `updatedAt`; without `insertedAt` it is false.
bool isRecentlyUpdated(Regulations const& item);

struct RegulationsResponse {
    QList<Regulations> results;
    Pagination pagination;
};

// One status link: which regulation acts on this one, and how.
struct RegulationsStatuses {
    QString id;
    std::optional<QString> regulationSourceId;
    std::optional<QString> affectedType;
    std::optional<QString> description;
    std::optional<Regulations> regulationsSource;
    std::optional<QString> regulationsSource2;

    static std::expected<RegulationsStatuses, ModelError> fromJson(Json const& object);
};

struct RegulationsBookmarks {
    QString regulationId;
    DateTime addedDate;
    std::optional<Regulations> regulation;
};

struct RegulationsBookmarksResponse {
    QList<RegulationsBookmarks> results;
    Pagination pagination;
};

// One file attached to a regulation. "filename" and "file_name" are separate fields that
// never stand in for each other.
struct RegulationFile {
    QString id;
    QString regulationId;
    std::optional<QString> originalUrl;
    std::optional<QString> downloadUrl;
    std::optional<QString> previewUrl;
    std::optional<QString> fileType;
    std::optional<QString> fileName;
    std::optional<QString> fname;
    std::optional<Integer> size;
    std::optional<QString> status;
    std::optional<DateTime> uploadedAt;
    std::optional<QString> label;

    static std::expected<RegulationFile, ModelError> fromJson(Json const& object);
};

struct RegulationFilesResponse {
    QList<RegulationFile> results;
};

// A Constitutional Court decision. `petitioner` and `info` are carried, never filled.
struct DecisionMKs {
    QString id;
    QString number;
    QString title;
    std::optional<QString> decisionStatus;
    std::optional<Json> petitioner; // a JSON list
    std::optional<Json> info;
    bool isBookmarked = false;
    std::optional<QString> linkPreview;
};

struct DecisionMKRegulation {
    QString id;
    Regulations regulation;
    DecisionMKs decisionmk;
};

// The full regulation.
struct Regulation {
    QString id;
    QString title;
    QString titleOnly;
    QString abbr;
    std::optional<QString> slug;
    std::optional<bool> isValid;
    std::optional<bool> isChanged;
    std::optional<QString> regType;
    std::optional<QString> entity;
    std::optional<QString> number;
    std::optional<Integer> year;
    std::optional<QString> abstract;
    std::optional<QString> summary;
    std::optional<QString> embedText;
    std::optional<QString> stateSource;
    std::optional<QString> theme;
    std::optional<Json> linkDownload; // a JSON list of download entries, taken unchanged
    std::optional<QString> linkPreview;
    std::optional<QString> place;
    std::optional<DateTime> enactDate;
    std::optional<DateTime> promulgateDate;
    std::optional<DateTime> validDate;
    std::optional<QString> urlSource;
    std::optional<QList<QString>> chapters;
    std::optional<QList<Integer>> chapterNumbers;
    std::optional<QList<QString>> synopses;
    std::optional<QList<RegulationsStatuses>> affectedStatus;
    std::optional<QList<Regulations>> regulationsSource;
    std::optional<QList<QString>> linkAcademicPaper;
    bool isBookmarked = false;
    std::optional<QString> thumbnailUrl;
    std::optional<DateTime> insertedAt;
    std::optional<DateTime> updatedAt;
    std::optional<DateTime> created;
    std::optional<DateTime> updated;

    // From the field map of a regulations record (its id under "id", its system dates under
    // "created"/"updated" when the map lacks them). Absent or null never fails; a value of
    // the wrong kind does.
    static std::expected<Regulation, ModelError> fromRecord(Json const& record);
    // The date reading of fromRecord: never fails, anything but date-time text is absent.
    static std::optional<DateTime> _parseDate(Json const* value);
};

std::expected<std::optional<Json>, ModelError> readJsonList(Json const* value);
std::expected<std::optional<DateTime>, ModelError> readLooseDate(Json const* value);

template <> struct ModelTraits<Pagination> {
    static constexpr char const* name = "Pagination";
    static constexpr auto fields = std::tuple {
        field("total_pages", "totalPages", &Pagination::totalPages),
        field("current_page", "currentPage", &Pagination::currentPage),
        field("page_size", "pageSize", &Pagination::pageSize),
    };
};

template <> struct ModelTraits<Regulations> {
    using R = Regulations;
    static constexpr char const* name = "Regulations";
    static constexpr auto fields = std::tuple {
        field("id", "id", &R::id),
        field("title", "title", &R::title),
        field("title_only", "titleOnly", &R::titleOnly),
        field("abbr", "abbr", &R::abbr),
        field("slug", "slug", &R::slug),
        field("entity", "entity", &R::entity),
        field("is_valid", "isValid", &R::isValid),
        field("is_changed", "isChanged", &R::isChanged),
        field("is_bookmarked", "isBookmarked", &R::isBookmarked),
        field("link_preview", "linkPreview", &R::linkPreview),
        field("thumbnail_url", "thumbnailUrl", &R::thumbnailUrl),
        field("inserted_at", "insertedAt", &R::insertedAt),
        field("updated_at", "updatedAt", &R::updatedAt),
        field("created", "created", &R::created),
        field("updated", "updated", &R::updated),
    };
};

template <> struct ModelTraits<RegulationsResponse> {
    static constexpr char const* name = "RegulationsResponse";
    static constexpr auto fields = std::tuple {
        field("results", "results", &RegulationsResponse::results),
        field("pagination", "pagination", &RegulationsResponse::pagination),
    };
};

template <> struct ModelTraits<RegulationsStatuses> {
    using R = RegulationsStatuses;
    static constexpr char const* name = "RegulationsStatuses";
    static constexpr auto fields = std::tuple {
        field("id", "id", &R::id),
        field("regulation_source_id", "regulationSourceId", &R::regulationSourceId),
        field("affected_type", "affectedType", &R::affectedType),
        field("description", "description", &R::description),
        field("regulations_source", "regulationsSource", &R::regulationsSource),
        field("regulation_source", "regulationsSource2", &R::regulationsSource2),
    };
};

template <> struct ModelTraits<RegulationsBookmarks> {
    using R = RegulationsBookmarks;
    static constexpr char const* name = "RegulationsBookmarks";
    static constexpr auto fields = std::tuple {
        field("regulation_id", "regulationId", &R::regulationId),
        field("added_date", "addedDate", &R::addedDate),
        field("regulation", "regulation", &R::regulation),
    };
};

template <> struct ModelTraits<RegulationsBookmarksResponse> {
    static constexpr char const* name = "RegulationsBookmarksResponse";
    static constexpr auto fields = std::tuple {
        field("results", "results", &RegulationsBookmarksResponse::results),
        field("pagination", "pagination", &RegulationsBookmarksResponse::pagination),
    };
};

template <> struct ModelTraits<RegulationFile> {
    using R = RegulationFile;
    static constexpr char const* name = "RegulationFile";
    static constexpr auto fields = std::tuple {
        field("id", "id", &R::id),
        field("regulation_id", "regulationId", &R::regulationId),
        field("original_url", "originalUrl", &R::originalUrl),
        field("download_url", "downloadUrl", &R::downloadUrl),
        field("preview_url", "previewUrl", &R::previewUrl),
        field("file_type", "fileType", &R::fileType),
        field("filename", "fileName", &R::fileName),
        field("file_name", "fname", &R::fname),
        field("size", "size", &R::size, truncated),
        field("status", "status", &R::status),
        field("uploaded_at", "uploadedAt", &R::uploadedAt),
        field("label", "label", &R::label),
    };
};

template <> struct ModelTraits<RegulationFilesResponse> {
    static constexpr char const* name = "RegulationFilesResponse";
    static constexpr auto fields = std::tuple {
        field("results", "results", &RegulationFilesResponse::results),
    };
};

template <> struct ModelTraits<DecisionMKs> {
    using R = DecisionMKs;
    static constexpr char const* name = "DecisionMKs";
    static constexpr auto fields = std::tuple {
        field("id", "id", &R::id),
        field("number", "number", &R::number),
        field("title", "title", &R::title),
        field("decision_status", "decisionStatus", &R::decisionStatus),
        field("petitioner", "petitioner", &R::petitioner, {}, &readJsonList),
        field("info", "info", &R::info),
        field("is_bookmarked", "isBookmarked", &R::isBookmarked),
        field("link_preview", "linkPreview", &R::linkPreview),
    };
};

template <> struct ModelTraits<DecisionMKRegulation> {
    using R = DecisionMKRegulation;
    static constexpr char const* name = "DecisionMKRegulation";
    static constexpr auto fields = std::tuple {
        field("id", "id", &R::id),
        field("regulation", "regulation", &R::regulation),
        field("decisionmk", "decisionmk", &R::decisionmk),
    };
};

// The table reading is fromRecord's: absent or null text gives the empty text, the three
// legal dates are read leniently from text, the four system dates loosely from anything.
template <> struct ModelTraits<Regulation> {
    using R = Regulation;
    static constexpr char const* name = "Regulation";
    static constexpr auto fields = std::tuple {
        field("id", "id", &R::id),
        field("title", "title", &R::title, orDefault),
        field("title_only", "titleOnly", &R::titleOnly, orDefault),
        field("abbr", "abbr", &R::abbr, orDefault),
        field("slug", "slug", &R::slug),
        field("is_valid", "isValid", &R::isValid),
        field("is_changed", "isChanged", &R::isChanged),
        field("reg_type", "regType", &R::regType),
        field("entity", "entity", &R::entity),
        field("number", "number", &R::number),
        field("year", "year", &R::year),
        field("abstract", "abstract", &R::abstract),
        field("summary", "summary", &R::summary),
        field("embed_text", "embedText", &R::embedText),
        field("state_source", "stateSource", &R::stateSource),
        field("theme", "theme", &R::theme),
        field("link_download", "linkDownload", &R::linkDownload, {}, &readJsonList),
        field("link_preview", "linkPreview", &R::linkPreview),
        field("place", "place", &R::place),
        field("enact_date", "enactDate", &R::enactDate, lenientDate),
        field("promulgate_date", "promulgateDate", &R::promulgateDate, lenientDate),
        field("valid_date", "validDate", &R::validDate, lenientDate),
        field("url_source", "urlSource", &R::urlSource),
        field("chapters", "chapters", &R::chapters),
        field("chapter_numbers", "chapterNumbers", &R::chapterNumbers),
        field("synopses", "synopses", &R::synopses),
        field("affected_status", "affectedStatus", &R::affectedStatus),
        field("regulations_source", "regulationsSource", &R::regulationsSource),
        field("link_academic_paper", "linkAcademicPaper", &R::linkAcademicPaper),
        field("is_bookmarked", "isBookmarked", &R::isBookmarked, orDefault),
        field("thumbnail_url", "thumbnailUrl", &R::thumbnailUrl),
        field("inserted_at", "insertedAt", &R::insertedAt, {}, &readLooseDate),
        field("updated_at", "updatedAt", &R::updatedAt, {}, &readLooseDate),
        field("created", "created", &R::created, {}, &readLooseDate),
        field("updated", "updated", &R::updated, {}, &readLooseDate),
    };
};

} // namespace tessarin::models

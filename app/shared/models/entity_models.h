#pragma once

// Bodies that issue regulations (ministries, agencies) and a page of them.

#include "app/shared/models/regulation_models.h"

namespace tessarin::models {

struct Entity {
    QString id;
    QString name;
    std::optional<QString> description;
    std::optional<Json> type; // carried, never set
    std::optional<QList<QString>> rights;
    std::optional<QString> about;
    std::optional<QString> normalizedEntity;
    std::optional<QString> officialWebsite;
    std::optional<QString> officialWebsiteSubdomain;
    std::optional<QString> linkLogo;
    std::optional<Integer> followersCount;
    std::optional<bool> isFollowing; // absent until the entity services look it up

    // From the field map of an entities record and the record's id. "about" also fills
    // `description`; every "rights" element becomes text; `type` and `isFollowing` stay absent.
    static std::expected<Entity, ModelError> fromRecord(Json const& record, QString const& id);
};

struct EntitiesResponse {
    QList<Entity> results;
    Pagination pagination;
};

// The text form of one "rights" element: text unchanged, other scalars as JSON writes them
// ("5", "true", "null"), lists and objects as compact JSON.
QString rightText(Json const& element);

template <> struct ModelTraits<Entity> {
    using R = Entity;
    static constexpr char const* name = "Entity";
    static constexpr auto fields = std::tuple {
        field("id", "id", &R::id),
        field("name", "name", &R::name),
        field("description", "description", &R::description),
        field("type", "type", &R::type),
        field("rights", "rights", &R::rights),
        field("about", "about", &R::about),
        field("normalized_entity", "normalizedEntity", &R::normalizedEntity),
        field("official_website", "officialWebsite", &R::officialWebsite),
        field("official_website_subdomain", "officialWebsiteSubdomain", &R::officialWebsiteSubdomain),
        field("link_logo", "linkLogo", &R::linkLogo),
        field("followers_count", "followersCount", &R::followersCount, truncated),
        field("is_following", "isFollowing", &R::isFollowing),
    };
};

template <> struct ModelTraits<EntitiesResponse> {
    static constexpr char const* name = "EntitiesResponse";
    static constexpr auto fields = std::tuple {
        field("results", "results", &EntitiesResponse::results),
        field("pagination", "pagination", &EntitiesResponse::pagination),
    };
};

} // namespace tessarin::models

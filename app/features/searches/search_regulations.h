#pragma once

// One regulation search hit with its JSON form. The highlight fields hold the same texts as
// their plain twins with the matched words wrapped in "<mark>" and "</mark>".

#include "app/platform/values/json.h"

#include <QString>

#include <expected>
#include <optional>

namespace tessarin::searches {

struct SearchRegulations {
    QString id;
    QString owner;
    QString title;
    QString titleHighlight;
    QString titleOnly;
    QString titleOnlyHighlight;
    QString description;
    QString descriptionHighlight;
    bool isValid = true;
    bool isChanged = false;
    std::optional<QString> linkPreview;
    std::optional<int> year;
    std::optional<QString> number;
    QString abbr;
    QString abbrHighlight;
    QString regType;
    QString entity;
    QString stateSource;
    QString theme;
    QString place;
    bool isNational = false;
    bool isFeatured = false;
    QString regulationBaseType;
    QString validDate;
    QString promulgateDate;
    QString enactDate;
    std::optional<double> score;
    std::optional<double> vectorDistance;
    QString matchKind;

    // Fails with a type error's text when a required key is missing or a value has the
    // wrong type.
    static std::expected<SearchRegulations, QString> fromJson(values::Json const& json);
    values::Json toJson() const;
    // "SearchRegulations(id: ..., owner: ..., ...)".
    QString toString() const;

    friend bool operator==(SearchRegulations const&, SearchRegulations const&) = default;
};

} // namespace tessarin::searches

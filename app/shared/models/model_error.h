#pragma once

// Why a model could not be read. Readers build nothing when they fail; the error names the
// key (with the path through nested models and list positions) and what was wrong there.

#include <QString>

namespace tessarin::models {

enum class ModelErrorKind {
    Type, // a required key absent or null, or a value of the wrong kind
    Format, // text under a date-time key that is not a date-time
};

struct ModelError {
    ModelErrorKind kind = ModelErrorKind::Type;
    QString path; // "regulations_source[2].title"; empty for the value itself
    QString detail;

    static ModelError type(QString detail) { return { ModelErrorKind::Type, {}, std::move(detail) }; }
    static ModelError format(QString detail) { return { ModelErrorKind::Format, {}, std::move(detail) }; }

    // The same error seen one level up, under `key` (an object key or "[index]").
    ModelError under(QString const& key) const;
    // "type error at \"page\": expected a number, found text"
    QString message() const;
};

} // namespace tessarin::models

#pragma once

// Short texts of a model shown in pickers and rows.

#include <QString>

#include <optional>

namespace tessarin::models {

// The part after the last "/" (the whole id without one; "" for an id ending in "/").
QString shortModelName(QString const& modelId);
// "845", "8k", "128k", "1M", "1.5M"; none for none or a value of 0 or less.
std::optional<QString> formatContextWindow(std::optional<qint64> contextWindow);
// The model id when it differs from its short name, the price label, and "ctx " with the
// context window, joined by " · "; "" when none applies.
QString modelMetaLine(
    std::optional<qint64> contextWindow, QString const& modelId, std::optional<QString> const& priceLabel);

} // namespace tessarin::models

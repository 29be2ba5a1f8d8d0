#pragma once

// One model of a provider's catalog with the details the interface and the run engine use:
// prices, context window, output limit, reasoning support and input modalities.

#include "app/platform/values/json.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tessarin::models {

struct ModelPricing {
    double prompt = 0;
    double completion = 0;
    std::optional<double> cacheRead;
    std::optional<double> cacheWrite;

    bool operator==(ModelPricing const&) const = default;
};

struct ModelReasoningSupport {
    bool supported = false;
    QStringList efforts; // lower-case, unique, in the endpoint's order
    bool toggle = false;
    std::optional<qint64> budgetMin;
    std::optional<qint64> budgetMax;
    bool mandatory = false;

    bool operator==(ModelReasoningSupport const&) const = default;
};

struct ModelOption {
    QString id;
    bool isFree = false;
    std::optional<double> promptPrice;
    std::optional<double> completionPrice;
    std::optional<double> cacheReadPrice;
    std::optional<double> cacheWritePrice;
    std::optional<qint64> contextWindow;
    std::optional<qint64> maxOutputTokens;
    std::optional<ModelReasoningSupport> reasoning;
    std::optional<QStringList> inputModalities;

    std::optional<ModelPricing> pricing() const;
    // "Free", "$0.15 / $0.6 per M", "n/a / $2 per M", or none without prices.
    std::optional<QString> priceLabel() const;

    static ModelOption fromEntry(values::Json const& entry);
    // Ends in ":free" or "-free", trimmed and ignoring case.
    static bool isFreeId(QString const& id);
    // A plain option: the id and whether the id marks it free.
    static ModelOption plain(QString const& id);

    bool operator==(ModelOption const&) const = default;
};

// A price per million tokens as the labels write it: four decimals at most, no trailing zeros.
QString trimPrice(double price);

} // namespace tessarin::models

#pragma once

// Reading a provider's model list and guessing from a model id whether it takes images.

#include <QMap>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace tessarin::agent_harness {

struct ModelsResponse {
    QStringList ids; // sorted by code unit; duplicates stay
    QMap<QString, qint64> contextWindows;
    QMap<QString, qint64> outputLimits;
};

// Fails with FormatError only when the body is not JSON.
ModelsResponse parseModelsResponse(QString const& body);
// The same reading of a body already decoded (callers that parse it under their own limits).
ModelsResponse modelsResponseOf(nlohmann::ordered_json const& root);
bool modelIdSuggestsVision(QString const& modelId);
QStringList inputModalitiesFor(QString const& modelId);

} // namespace tessarin::agent_harness

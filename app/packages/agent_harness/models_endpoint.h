#pragma once

// Reading a provider's model list and guessing from a model id whether it takes images.

#include <QMap>
#include <QString>
#include <QStringList>

namespace tessarin::agent_harness {

struct ModelsResponse {
    QStringList ids; // sorted by code unit; duplicates stay
    QMap<QString, qint64> contextWindows;
    QMap<QString, qint64> outputLimits;
};

// Fails with FormatError only when the body is not JSON.
ModelsResponse parseModelsResponse(QString const& body);
bool modelIdSuggestsVision(QString const& modelId);
QStringList inputModalitiesFor(QString const& modelId);

} // namespace tessarin::agent_harness

#include "app/features/models/widgets/model_texts.h"

#include <QStringList>

#include <cmath>

namespace tessarin::models {

QString shortModelName(QString const& modelId)
{
    auto const slash = modelId.lastIndexOf(u'/');
    return slash < 0 ? modelId : modelId.mid(slash + 1);
}

std::optional<QString> formatContextWindow(std::optional<qint64> contextWindow)
{
    if (!contextWindow || *contextWindow <= 0)
        return std::nullopt;
    qint64 const value = *contextWindow;
    if (value < 1000)
        return QString::number(value);
    if (value < 1'000'000)
        return QString::number(std::llround(double(value) / 1000)) + QLatin1Char('k');
    double const millions = double(value) / 1'000'000;
    if (value % 1'000'000 == 0)
        return QString::number(value / 1'000'000) + QLatin1Char('M');
    return QString::number(millions, 'f', 1) + QLatin1Char('M');
}

QString modelMetaLine(
    std::optional<qint64> contextWindow, QString const& modelId, std::optional<QString> const& priceLabel)
{
    QStringList parts;
    if (modelId != shortModelName(modelId))
        parts << modelId;
    if (priceLabel)
        parts << *priceLabel;
    if (auto const window = formatContextWindow(contextWindow))
        parts << QStringLiteral("ctx ") + *window;
    return parts.join(QStringLiteral(" · "));
}

} // namespace tessarin::models

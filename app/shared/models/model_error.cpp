#include "app/shared/models/model_error.h"

namespace tessarin::models {

ModelError ModelError::under(QString const& key) const
{
    ModelError outer = *this;
    if (path.isEmpty())
        outer.path = key;
    else if (path.startsWith(QLatin1Char('[')))
        outer.path = key + path;
    else
        outer.path = key + QLatin1Char('.') + path;
    return outer;
}

QString ModelError::message() const
{
    QString text = kind == ModelErrorKind::Type ? QStringLiteral("type error") : QStringLiteral("format error");
    if (!path.isEmpty())
        text += QStringLiteral(" at \"%1\"").arg(path);
    return text + QStringLiteral(": ") + detail;
}

} // namespace tessarin::models

#include "app/core/open_with/open_with_request.h"

#include <QVariantMap>

namespace tessarin::open_with {

QString OpenWithRequest::toString() const
{
    return QStringLiteral("OpenWithRequest(path: ") + path + QStringLiteral(", fileName: ")
        + (fileName ? *fileName : QStringLiteral("null")) + QStringLiteral(")");
}

namespace {

    bool isText(QVariant const& value) { return value.typeId() == QMetaType::QString; }

}

DecodedBatch decodeOpenWithValue(QVariant const& value)
{
    DecodedBatch out;
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
        return out;
    QVariantList const list = value.toList();
    for (qsizetype i = 0; i < list.size(); ++i) {
        QVariant const& element = list[i];
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        QVariantMap const map = element.toMap();
        QVariant const path = map.value(QStringLiteral("path"));
        QVariant const name = map.value(QStringLiteral("name"));
        if ((path.isValid() && !path.isNull() && !isText(path))
            || (name.isValid() && !name.isNull() && !isText(name))) {
            out.errors.append(QStringLiteral("entry %1: \"path\" and \"name\" must be text").arg(i));
            continue;
        }
        QString const trimmedPath = path.toString().trimmed();
        if (trimmedPath.isEmpty())
            continue;
        QString const trimmedName = name.toString().trimmed();
        out.requests.append({ trimmedPath, trimmedName.isEmpty() ? std::nullopt : std::optional(trimmedName) });
    }
    return out;
}

}

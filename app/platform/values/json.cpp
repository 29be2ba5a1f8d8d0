#include "app/platform/values/json.h"

#include <QVariantList>
#include <QVariantMap>

#include <cmath>

namespace tessarin::values {

namespace {

    struct TooDeep { };

} // namespace

std::expected<Json, QString> parseJson(QByteArrayView bytes, JsonLimits limits)
{
    if (bytes.size() > limits.maxBytes)
        return std::unexpected(QStringLiteral("JSON text larger than %1 bytes").arg(limits.maxBytes));
    try {
        Json value = Json::parse(bytes.begin(), bytes.end(), [&](int depth, Json::parse_event_t, Json&) {
            if (depth >= limits.maxDepth) // depth counts from 0 at the outermost value
                throw TooDeep {};
            return true;
        });
        return value;
    } catch (TooDeep const&) {
        return std::unexpected(QStringLiteral("JSON nested deeper than %1 levels").arg(limits.maxDepth));
    } catch (Json::exception const& e) {
        return std::unexpected(QString::fromUtf8(e.what()));
    }
}

QByteArray dumpJson(Json const& value, int indent)
{
    return QByteArray::fromStdString(value.dump(indent, ' ', false, Json::error_handler_t::replace));
}

QString stringOf(Json const& value)
{
    if (!value.is_string())
        return {};
    return QString::fromStdString(value.get_ref<std::string const&>());
}

Json fromVariant(QVariant const& value)
{
    if (!value.isValid() || value.isNull())
        return nullptr;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        double const number = value.toDouble();
        return std::isfinite(number) ? Json(number) : Json(nullptr);
    }
    case QMetaType::QString:
        return jsonString(value.toString());
    case QMetaType::QByteArray:
        return value.toByteArray().toStdString();
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        Json list = Json::array();
        for (auto const& element : value.toList())
            list.push_back(fromVariant(element));
        return list;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        Json object = Json::object();
        QVariantMap const map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object[it.key().toStdString()] = fromVariant(it.value());
        return object;
    }
    default:
        if (value.canConvert<QString>())
            return jsonString(value.toString());
        return nullptr;
    }
}

QVariant toVariant(Json const& value)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return {};
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return QVariant::fromValue(value.get<qint64>());
    case Json::value_t::number_unsigned:
        return QVariant::fromValue(value.get<quint64>());
    case Json::value_t::number_float:
        return value.get<double>();
    case Json::value_t::string:
        return stringOf(value);
    case Json::value_t::binary:
        return QByteArray(reinterpret_cast<char const*>(value.get_binary().data()),
            static_cast<qsizetype>(value.get_binary().size()));
    case Json::value_t::array: {
        QVariantList list;
        for (auto const& element : value)
            list << toVariant(element);
        return list;
    }
    case Json::value_t::object: {
        QVariantMap map;
        for (auto const& [key, element] : value.items())
            map.insert(QString::fromStdString(key), toVariant(element));
        return map;
    }
    }
    return {};
}

} // namespace tessarin::values

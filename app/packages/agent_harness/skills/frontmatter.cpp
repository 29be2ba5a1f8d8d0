#include "app/packages/agent_harness/skills/frontmatter.h"

#include <QRegularExpression>
#include <QStringList>

#include <yaml-cpp/yaml.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace tessarin::agent_harness {

namespace {

    // Frontmatter is small; deeper nesting or more values than this is not a skill's
    // description (YAML aliases could otherwise expand a few lines into millions of values).
    constexpr int maxDepth = 32;
    constexpr int maxValues = 100000;

    // A plain scalar typed as YAML's core schema does: null, booleans, integers (decimal,
    // octal "0o", hexadecimal "0x") and floats; anything else stays text.
    Json typedScalar(std::string const& text)
    {
        static QRegularExpression const nullRe(QStringLiteral("^(?:~|null|Null|NULL|)$"));
        static QRegularExpression const trueRe(QStringLiteral("^(?:true|True|TRUE)$"));
        static QRegularExpression const falseRe(QStringLiteral("^(?:false|False|FALSE)$"));
        static QRegularExpression const intRe(QStringLiteral("^[-+]?[0-9]+$"));
        static QRegularExpression const octRe(QStringLiteral("^0o[0-7]+$"));
        static QRegularExpression const hexRe(QStringLiteral("^0x[0-9a-fA-F]+$"));
        static QRegularExpression const floatRe(
            QStringLiteral("^[-+]?(?:\\.[0-9]+|[0-9]+(?:\\.[0-9]*)?)(?:[eE][-+]?[0-9]+)?$"));
        static QRegularExpression const infRe(QStringLiteral("^[-+]?\\.(?:inf|Inf|INF)$"));
        static QRegularExpression const nanRe(QStringLiteral("^\\.(?:nan|NaN|NAN)$"));
        QString const value = QString::fromStdString(text);
        if (nullRe.match(value).hasMatch())
            return nullptr;
        if (trueRe.match(value).hasMatch())
            return true;
        if (falseRe.match(value).hasMatch())
            return false;
        bool ok = false;
        if (intRe.match(value).hasMatch()) {
            qint64 const n = value.toLongLong(&ok);
            if (ok)
                return n;
        }
        if (octRe.match(value).hasMatch()) {
            qint64 const n = value.mid(2).toLongLong(&ok, 8);
            if (ok)
                return n;
        }
        if (hexRe.match(value).hasMatch()) {
            qint64 const n = value.mid(2).toLongLong(&ok, 16);
            if (ok)
                return n;
        }
        if (floatRe.match(value).hasMatch()) {
            double d = 0;
            auto const [end, error]
                = std::from_chars(text.data() + (text[0] == '+' ? 1 : 0), text.data() + text.size(), d);
            if (error == std::errc() && end == text.data() + text.size())
                return d;
        }
        if (infRe.match(value).hasMatch())
            return value.startsWith(u'-') ? -std::numeric_limits<double>::infinity()
                                          : std::numeric_limits<double>::infinity();
        if (nanRe.match(value).hasMatch())
            return std::numeric_limits<double>::quiet_NaN();
        return text;
    }

    Json plainValue(YAML::Node const& node, int depth, int& budget)
    {
        if (depth > maxDepth || --budget < 0)
            throw YAML::Exception(YAML::Mark::null_mark(), "frontmatter too large");
        switch (node.Type()) {
        case YAML::NodeType::Scalar:
            // A quoted scalar carries the non-specific tag "!" and is always text.
            return node.Tag() == "!" ? Json(node.Scalar()) : typedScalar(node.Scalar());
        case YAML::NodeType::Sequence: {
            Json list = Json::array();
            for (auto const& item : node)
                list.push_back(plainValue(item, depth + 1, budget));
            return list;
        }
        case YAML::NodeType::Map: {
            Json map = Json::object();
            for (auto const& entry : node)
                map[yamlTextForm(plainValue(entry.first, depth + 1, budget)).toStdString()]
                    = plainValue(entry.second, depth + 1, budget);
            return map;
        }
        case YAML::NodeType::Null:
        case YAML::NodeType::Undefined:
            break;
        }
        return nullptr;
    }

} // namespace

QString yamlTextForm(Json const& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number_unsigned())
        return QString::number(value.get<quint64>());
    if (value.is_number_float()) {
        double const d = value.get<double>();
        if (d == std::trunc(d) && std::abs(d) < 1e15)
            return QString::number(qint64(d)) + QStringLiteral(".0");
        return QString::number(d, 'g', 17);
    }
    if (value.is_array()) {
        QStringList parts;
        for (auto const& item : value)
            parts << yamlTextForm(item);
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    if (value.is_object()) {
        QStringList parts;
        for (auto const& [key, item] : value.items())
            parts << QString::fromStdString(key) + QStringLiteral(": ") + yamlTextForm(item);
        return u'{' + parts.join(QStringLiteral(", ")) + u'}';
    }
    return QStringLiteral("null");
}

Frontmatter parseFrontmatterTyped(QString const& text)
{
    Frontmatter result;
    result.body = text;
    if (!text.startsWith(QStringLiteral("---")))
        return result;
    qsizetype const close = text.indexOf(QStringLiteral("\n---"), 3);
    if (close < 0)
        return result;
    QString const yaml = text.mid(3, close - 3);
    QString body = text.mid(close + 4);
    qsizetype start = 0;
    while (start < body.size() && body[start].isSpace())
        ++start;
    result.body = body.mid(start);
    try {
        YAML::Node const node = YAML::Load(yaml.toStdString());
        if (node.IsMap()) {
            int budget = maxValues;
            Json const map = plainValue(node, 0, budget);
            if (map.is_object())
                result.map = map;
        }
    } catch (std::exception const&) {
        // Unreadable frontmatter describes nothing; the body stays usable.
    }
    return result;
}

} // namespace tessarin::agent_harness

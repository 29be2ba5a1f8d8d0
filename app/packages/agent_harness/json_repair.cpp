#include "app/packages/agent_harness/json_repair.h"

#include "app/packages/agent_harness/provider_errors.h"

namespace tessarin::agent_harness {

namespace {

// Endpoints and models are outside input: bound how deep a document may nest.
constexpr int kMaxDepth = 256;

bool isHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

QString repairJson(QStringView text)
{
    QString out;
    out.reserve(text.size() + 16);
    bool inString = false;
    qsizetype const n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar const c = text[i];
        if (!inString) {
            out.append(c);
            if (c == QLatin1Char('"'))
                inString = true;
            continue;
        }
        if (c == QLatin1Char('"')) {
            out.append(c);
            inString = false;
        } else if (c == QLatin1Char('\\')) {
            QChar const next = i + 1 < n ? text[i + 1] : QChar();
            if (next == QLatin1Char('u') && i + 5 < n && isHex(text[i + 2]) && isHex(text[i + 3]) && isHex(text[i + 4])
                && isHex(text[i + 5])) {
                out.append(text.mid(i, 6));
                i += 5;
            } else if (i + 1 < n && QStringView(u"\"\\/bfnrtu").contains(next)) {
                out.append(c);
                out.append(next);
                ++i;
            } else {
                out.append(QLatin1String("\\\\"));
            }
        } else if (c.unicode() <= 31) {
            switch (c.unicode()) {
            case 0x08: out.append(QLatin1String("\\b")); break;
            case 0x0C: out.append(QLatin1String("\\f")); break;
            case 0x0A: out.append(QLatin1String("\\n")); break;
            case 0x0D: out.append(QLatin1String("\\r")); break;
            case 0x09: out.append(QLatin1String("\\t")); break;
            default:
                out.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
            }
        } else {
            out.append(c);
        }
    }
    return out;
}

Json parseJsonStrict(QByteArrayView utf8)
{
    int depth = 0;
    bool tooDeep = false;
    Json::parser_callback_t limit = [&](int d, Json::parse_event_t event, Json&) {
        if (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) {
            depth = d;
            if (d >= kMaxDepth)
                tooDeep = true;
        }
        return !tooDeep;
    };
    try {
        Json value = Json::parse(utf8.begin(), utf8.end(), limit);
        if (tooDeep)
            throw FormatError(QStringLiteral("JSON nests deeper than %1 levels").arg(kMaxDepth));
        return value;
    } catch (Json::exception const& e) {
        throw FormatError(QStringLiteral("FormatException: ") + QString::fromUtf8(e.what()));
    }
}

Json parseJsonStrict(QStringView text)
{
    return parseJsonStrict(QByteArrayView(text.toUtf8()));
}

Json parseJsonWithRepair(QStringView text)
{
    QByteArray const utf8 = text.toUtf8();
    try {
        return parseJsonStrict(QByteArrayView(utf8));
    } catch (FormatError const&) {
        return parseJsonStrict(QStringView(repairJson(text)));
    }
}

Json parseStreamingJson(QStringView text)
{
    if (text.trimmed().isEmpty())
        return Json::object();
    try {
        Json value = parseJsonWithRepair(text);
        return value.is_object() ? value : Json::object();
    } catch (FormatError const&) {
        return Json::object();
    }
}

} // namespace tessarin::agent_harness

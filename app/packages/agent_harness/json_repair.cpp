#include "app/packages/agent_harness/json_repair.h"

#include "app/packages/agent_harness/provider_errors.h"
#include "app/platform/values/json.h"

#include <limits>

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
    // Sizes are bounded where the bytes arrive (the transport and the stream reader).
    auto value = values::parseJson(utf8, { .maxBytes = std::numeric_limits<qsizetype>::max(), .maxDepth = kMaxDepth });
    if (!value)
        throw FormatError(QStringLiteral("FormatException: ") + value.error());
    return std::move(*value);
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

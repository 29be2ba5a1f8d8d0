#include "app/packages/agent_harness/json_repair.h"

#include "app/packages/agent_harness/provider_errors.h"

namespace tessarin::agent_harness {

namespace {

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
            case 0x08:
                out.append(QLatin1String("\\b"));
                break;
            case 0x0C:
                out.append(QLatin1String("\\f"));
                break;
            case 0x0A:
                out.append(QLatin1String("\\n"));
                break;
            case 0x0D:
                out.append(QLatin1String("\\r"));
                break;
            case 0x09:
                out.append(QLatin1String("\\t"));
                break;
            default:
                out.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
            }
        } else {
            out.append(c);
        }
    }
    return out;
}

Json parseJsonStrict(QByteArrayView utf8) { return readJsonText(utf8, LoneSurrogates::Replace); }

Json parseJsonStrict(QStringView text, LoneSurrogates lone) { return readJsonText(text, lone); }

Json parseJsonWithRepair(QStringView text, LoneSurrogates lone)
{
    try {
        return readJsonText(text, lone);
    } catch (FormatError const&) {
        return readJsonText(QStringView(repairJson(text)), lone);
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

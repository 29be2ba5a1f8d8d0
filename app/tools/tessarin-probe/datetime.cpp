// tessarin-probe datetime: the models' date-time text.
//
//   datetime [--lenient] TEXT...   per text "WRITTEN utc|local", or "error: MESSAGE"
//                                  ("absent" with --lenient); status 1 when any failed

#include "family.h"

#include "app/shared/models/date_text.h"

namespace tessarin::probe {

int runDateTime(QStringList const& args)
{
    bool lenient = false;
    QStringList texts;
    for (QString const& arg : args) {
        if (arg == QStringLiteral("--lenient") && texts.isEmpty() && !lenient)
            lenient = true;
        else
            texts << arg;
    }
    if (texts.isEmpty())
        return usageOf("datetime");
    int status = 0;
    for (QString const& text : texts) {
        std::optional<models::DateTime> value;
        if (lenient) {
            value = models::readDateTimeLenient(text);
            if (!value) {
                printLine(QStringLiteral("absent"));
                continue;
            }
        } else {
            auto read = models::readDateTimeStrict(text);
            if (!read) {
                printLine(QStringLiteral("error: ") + read.error().message());
                status = exitFailed;
                continue;
            }
            value = *read;
        }
        printLine(models::writeDateTime(*value) + (value->isUtc() ? QStringLiteral(" utc") : QStringLiteral(" local")));
    }
    return status;
}

} // namespace tessarin::probe

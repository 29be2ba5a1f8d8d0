#include "app/platform/values/text_cut.h"

namespace tessarin::values {

QString cutText(QString const& text, qsizetype limit)
{
    if (limit < 0)
        limit = 0;
    if (text.size() <= limit)
        return text;
    qsizetype keep = limit;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QChar(0x2026);
}

} // namespace tessarin::values

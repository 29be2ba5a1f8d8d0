#include "app/shared/richtext/delta_document.h"

namespace tessarin::richtext {

std::optional<DeltaDocument> DeltaDocument::fromOps(Json const& ops)
{
    if (!ops.is_array() || ops.empty())
        return std::nullopt;
    QString text;
    for (auto const& op : ops) {
        if (!op.is_object())
            return std::nullopt;
        auto const insert = op.find("insert");
        if (insert == op.end())
            return std::nullopt;
        if (auto const attributes = op.find("attributes");
            attributes != op.end() && !attributes->is_null() && !attributes->is_object())
            return std::nullopt;
        if (insert->is_string())
            text += QString::fromStdString(insert->get_ref<std::string const&>());
        else if (insert->is_object() && !insert->empty())
            text += QChar(embedCharacter);
        else
            return std::nullopt;
    }
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    DeltaDocument document;
    document.m_plainText = std::move(text);
    return document;
}

} // namespace tessarin::richtext

#include "app/shared/richtext/rich_text_delta.h"

#include "app/shared/richtext/delta_document.h"

namespace tessarin::richtext {

namespace {

    // Stored deltas are outside input (the backend, old local rows): bounded before decoding.
    constexpr values::JsonLimits storedDeltaLimits { .maxBytes = 64 * 1024 * 1024, .maxDepth = 64 };

    Json insertOf(QString const& text) { return Json::object({ { "insert", text.toStdString() } }); }

} // namespace

QString RichTextDelta::normalizePlainText(QString const& text)
{
    if (text.endsWith(QLatin1Char('\n')))
        return text.left(text.size() - 1);
    return text;
}

QString RichTextDelta::plainTextOfDelta(Json const& ops)
{
    auto const document = DeltaDocument::fromOps(ops);
    if (!document)
        return {};
    return normalizePlainText(document->plainText());
}

std::optional<Json> RichTextDelta::decodeValid(std::optional<QString> const& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    auto decoded = values::parseJson(text->toUtf8(), storedDeltaLimits);
    if (!decoded || !decoded->is_array() || decoded->empty())
        return std::nullopt;
    if (!DeltaDocument::fromOps(*decoded))
        return std::nullopt;
    return std::move(*decoded);
}

Json RichTextDelta::resolveInitialDelta(std::optional<QString> const& storedDelta, QString const& plainText)
{
    if (auto decoded = decodeValid(storedDelta)) {
        if (plainText.isEmpty())
            return std::move(*decoded);
        auto const document = DeltaDocument::fromOps(*decoded);
        if (document && normalizePlainText(document->plainText()) == normalizePlainText(plainText))
            return std::move(*decoded);
    }
    return markdownToDelta(plainText);
}

Json RichTextDelta::markdownToDelta(QString const& text)
{
    if (text.isEmpty() || !looksLikeMarkdown(text))
        return plainTextToDelta(text);
    Json ops = markdownOps(text);
    if (!ops.is_array() || ops.empty())
        return plainTextToDelta(text);
    _ensureTrailingNewline(ops);
    if (!DeltaDocument::fromOps(ops))
        return plainTextToDelta(text);
    return ops;
}

Json RichTextDelta::plainTextToDelta(QString const& text)
{
    Json ops = Json::array();
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (!line.isEmpty())
            ops.push_back(insertOf(line.toString()));
        ops.push_back(insertOf(QStringLiteral("\n")));
    }
    if (ops.empty())
        ops.push_back(insertOf(QStringLiteral("\n")));
    return ops;
}

void RichTextDelta::_ensureTrailingNewline(Json& ops)
{
    if (!ops.is_array())
        return;
    if (!ops.empty() && ops.back().is_object()) {
        auto const insert = ops.back().find("insert");
        if (insert != ops.back().end() && insert->is_string()) {
            auto const& text = insert->get_ref<std::string const&>();
            if (!text.empty() && text.back() == '\n')
                return;
        }
    }
    ops.push_back(insertOf(QStringLiteral("\n")));
}

} // namespace tessarin::richtext

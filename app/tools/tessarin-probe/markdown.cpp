// tessarin-probe md: the markdown renderer's text passes, parsed nodes, links and citations.
//
//   md PASS [--streaming] [FILE|-]     text in, the pass's text out, byte for byte
//   md chain chat|document|plain [--streaming] [FILE|-]
//   md nodes [FILE|-]                  one JSON object per node: kind, level, text, attributes
//   md links [FILE|-]                  one JSON object per link: text, url, title
//   md link-url TEXT                   the URL the text names, or "none"
//   md cite-label TEXT                 the citation's display label
//   md shorten TEXT                    the citation's short source label
//   md group-citations [FILE|-]        one citation per line in; one JSON object per group out

#include "family.h"

#include "app/packages/markdown_kit/markdown_kit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace tessarin::probe {

namespace {

    using namespace markdown;

    void printExact(QString const& text)
    {
        QByteArray const bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    }

    void printJson(QJsonObject const& object)
    {
        printLine(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    }

    using Pass = QString (*)(QString const&);
    using StreamingPass = QString (*)(QString const&, Streaming);

    struct NamedPass {
        char const* name;
        Pass plain;
        StreamingPass streaming;
    };

    NamedPass const passes[] = {
        { "normalizeBracketedUrls", &normalizeBracketedUrls, nullptr },
        { "stripCitationBlocks", &stripCitationBlocks, nullptr },
        { "normalizeMarkdownTables", &normalizeMarkdownTables, nullptr },
        { "healStreamingMarkdown", &healStreamingMarkdown, nullptr },
        { "mermaidFencesToHtml", nullptr, &mermaidFencesToHtml },
        { "sectionFencesToHtml", nullptr, &sectionFencesToHtml },
        { "stripMermaidFences", &stripMermaidFences, nullptr },
        { "stripSectionFences", &stripSectionFences, nullptr },
        { "stripMarkdown", &stripMarkdown, nullptr },
        { "normalizeMermaidTextColors", &normalizeMermaidTextColors, nullptr },
    };

    std::optional<QString> readText(QStringList const& args, qsizetype at)
    {
        if (args.size() > at + 1)
            return std::nullopt;
        auto const bytes = readInput(args.value(at));
        if (!bytes)
            return std::nullopt;
        return QString::fromUtf8(*bytes);
    }

} // namespace

int runMarkdown(QStringList const& argsIn)
{
    QStringList args = argsIn;
    Streaming const streaming = args.removeAll(QStringLiteral("--streaming")) > 0 ? Streaming::Yes : Streaming::No;
    if (args.isEmpty())
        return usageOf("md");
    QString const command = args[0];

    for (NamedPass const& pass : passes) {
        if (command != QLatin1StringView(pass.name))
            continue;
        if (args.size() > 2)
            return usageOf("md");
        auto const text = readText(args, 1);
        if (!text)
            return exitFailed;
        printExact(pass.plain ? pass.plain(*text) : pass.streaming(*text, streaming));
        return 0;
    }
    if (command == u"chain") {
        if (args.size() < 2 || args.size() > 3)
            return usageOf("md");
        MarkdownChain chain;
        if (args[1] == u"chat")
            chain = MarkdownChain::Chat;
        else if (args[1] == u"document")
            chain = MarkdownChain::Document;
        else if (args[1] == u"plain")
            chain = MarkdownChain::Plain;
        else
            return usageOf("md");
        auto const text = readText(args, 2);
        if (!text)
            return exitFailed;
        printExact(runMarkdownChain(chain, *text, streaming));
        return 0;
    }
    if (command == u"nodes" || command == u"links" || command == u"group-citations") {
        if (args.size() > 2)
            return usageOf("md");
        auto const text = readText(args, 1);
        if (!text)
            return exitFailed;
        if (command == u"nodes") {
            for (MarkdownNode const& node : parseMarkdownNodes(*text)) {
                QJsonObject attributes;
                for (auto it = node.attributes.cbegin(); it != node.attributes.cend(); ++it)
                    attributes.insert(it.key(), it.value());
                printJson({ { "kind", node.kind }, { "level", node.level }, { "text", node.text },
                    { "attributes", attributes } });
            }
        } else if (command == u"links") {
            for (MarkdownLink const& link : extractLinks(*text))
                printJson({ { "text", link.text }, { "url", link.url },
                    { "title", link.title ? QJsonValue(*link.title) : QJsonValue(QJsonValue::Null) } });
        } else {
            for (CitationGroup const& group : groupCitations(text->split(u'\n')))
                printJson({ { "label", group.label }, { "citations", QJsonArray::fromStringList(group.citations) } });
        }
        return 0;
    }
    if (args.size() != 2)
        return usageOf("md");
    if (command == u"link-url") {
        auto const url = extractMarkdownLinkUrl(args[1]);
        printLine(url ? *url : QStringLiteral("none"));
        return 0;
    }
    if (command == u"cite-label") {
        printLine(citationDisplayLabel(args[1]));
        return 0;
    }
    if (command == u"shorten") {
        printLine(shortenMarkdownCitation(args[1]));
        return 0;
    }
    return usageOf("md");
}

} // namespace tessarin::probe

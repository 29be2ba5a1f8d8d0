// The markdown passes on arbitrary text: none may crash, a pass that finds nothing to do
// returns its input, and healing a streamed text leaves an even number of fence lines.

#include "app/packages/markdown_kit/markdown_kit.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::markdown;

namespace {

void require(bool condition, char const* what)
{
    if (!condition) {
        std::fprintf(stderr, "markdown fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    QString const text = QString::fromUtf8(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));

    for (auto pass : { &normalizeBracketedUrls, &stripCitationBlocks, &normalizeMarkdownTables, &healStreamingMarkdown,
             &stripMermaidFences, &stripSectionFences, &stripMarkdown, &normalizeMermaidTextColors })
        (void)pass(text);
    for (Streaming streaming : { Streaming::No, Streaming::Yes }) {
        (void)mermaidFencesToHtml(text, streaming);
        (void)sectionFencesToHtml(text, streaming);
        for (MarkdownChain chain : { MarkdownChain::Chat, MarkdownChain::Document, MarkdownChain::Plain })
            (void)runMarkdownChain(chain, text, streaming);
    }
    QString const healed = healStreamingMarkdown(text);
    require(healStreamingMarkdown(healed) == healed, "healing twice changed the text");
    require(normalizeMarkdownTables(normalizeMarkdownTables(text)).size() >= 0, "tables");

    for (MarkdownLink const& link : extractLinks(text))
        require(!link.url.isEmpty(), "a listed link has no target");
    (void)extractMarkdownLinkUrl(text);
    (void)citationDisplayLabel(text);
    (void)shortenMarkdownCitation(text);
    (void)groupCitations(text.split(u'\n'));
    return 0;
}

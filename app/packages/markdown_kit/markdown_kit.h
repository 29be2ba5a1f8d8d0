#pragma once

// The markdown renderer's text work: the repair passes run before the parser, diagram and
// section fences, plain-text forms, the parsed block nodes, and the link policy (links,
// citations, opening a link in the browser). Every pass is a pure QString -> QString
// function that returns its very input (the same shared string) when nothing applies.

#include <QCoro/QCoroTask>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace tessarin::markdown {

enum class Streaming { No, Yes };

// Repair passes for model-written markdown.
QString normalizeBracketedUrls(QString const& text);
QString stripCitationBlocks(QString const& text);
QString normalizeMarkdownTables(QString const& text);
QString healStreamingMarkdown(QString const& text);

// Fences.
struct MarkdownFence {
    QString marker;
    QString info;
};
std::optional<MarkdownFence> markdownFenceAt(QString const& line);
bool isMarkdownFenceClose(QString const& line, QChar fenceChar, qsizetype minimumRun);
QString sectionTitle(QString const& info);

QString mermaidFencesToHtml(QString const& text, Streaming streaming);
QString sectionFencesToHtml(QString const& text, Streaming streaming);
QString stripMermaidFences(QString const& text);
QString stripSectionFences(QString const& text);
QString stripMarkdown(QString const& text);
QString normalizeMermaidTextColors(QString const& source);

// The chains the three views run before parsing.
enum class MarkdownChain { Chat, Document, Plain };
QString runMarkdownChain(MarkdownChain chain, QString const& text, Streaming streaming);

// The parsed document, flattened depth first (an element before its children). `level` is
// the element's depth, 0 for the top-level blocks; `text` its text content.
struct MarkdownNode {
    QString kind;
    int level = 0;
    QString text;
    QMap<QString, QString> attributes;
};
std::vector<MarkdownNode> parseMarkdownNodes(QString const& text);

// Links and citations.
struct MarkdownLink {
    QString text;
    QString url;
    std::optional<QString> title;

    bool operator==(MarkdownLink const&) const = default;
    QString toString() const;
};
size_t qHash(MarkdownLink const& link, size_t seed = 0) noexcept;

struct CitationGroup {
    QString label;
    QStringList citations;
};

std::optional<QString> extractMarkdownLinkUrl(QString const& text);
QString citationDisplayLabel(QString const& citation);
QString shortenMarkdownCitation(QString const& citation);
std::vector<CitationGroup> groupCitations(QStringList const& citations);
std::vector<MarkdownLink> extractLinks(QString const& markdown);

// The system's URL opener; the desktop form opens only web links.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual bool canOpen(QUrl const& url) = 0;
    virtual bool open(QUrl const& url) = 0;
};
class DesktopUrlLauncher final : public UrlLauncher {
public:
    bool canOpen(QUrl const& url) override;
    bool open(QUrl const& url) override;
};

// False only when the text names no usable link or the launcher's open answers false.
QCoro::Task<bool> openMarkdownLink(UrlLauncher& launcher, QString text);

} // namespace tessarin::markdown

#pragma once

// A forgiving HTML tokenizer without a document tree: one linear pass yields text stretches
// and tags of known names; everything else (unknown names, a lone "<", markup without its
// ">") stays text, and comments, doctypes and processing instructions vanish. Also the small
// text helpers built on it: character references, tag stripping and the page title.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

namespace tessarin::agent_harness {

// Raw page text between markup, character references not yet decoded.
struct HtmlText {
    QString text;
};

struct HtmlTag {
    QString name; // lower case
    QHash<QString, QString> attributes; // lower-case names, raw values
    bool isClosing = false;
    bool selfClosing = false;

    QStringList classTokens() const;
    bool hasClass(QString const& token) const;
    QString attribute(QString const& name) const { return attributes.value(name); }
};

using HtmlToken = std::variant<HtmlText, HtmlTag>;

std::vector<HtmlToken> scanHtml(QStringView html);
bool isKnownHtmlTag(QStringView name);
// The index of the last token of the element that starts at `start` (its end tag), the
// start itself for a self-closing tag, the last index when the element never closes.
qsizetype skipHtmlSubtree(std::vector<HtmlToken> const& tokens, qsizetype start);

QString decodeHtmlEntities(QString const& text);
QString stripHtmlTags(QString const& text);
std::optional<QString> extractHtmlTitle(QString const& html);

// Runs of white space (Unicode, the no-break space included) as one space; not trimmed.
QString collapseWhiteSpace(QString const& text);

} // namespace tessarin::agent_harness

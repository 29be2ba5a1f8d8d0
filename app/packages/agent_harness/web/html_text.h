#pragma once

// A forgiving HTML tokenizer without a document tree: one linear pass yields text stretches
// and tags of known names; everything else (unknown names, a lone "<", markup without its
// ">") stays text, and comments, doctypes and processing instructions vanish. Also the small
// text helpers built on it: character references, tag stripping and the page title.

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
    // Lower-case names with their raw values, a later duplicate replacing an earlier one.
    std::vector<std::pair<QString, QString>> attributes;
    bool isClosing = false;
    bool selfClosing = false;

    QStringList classTokens() const;
    bool hasClass(QStringView token) const;
    bool hasAttribute(QStringView name) const;
    // The raw value; empty when absent.
    QString attribute(QStringView name) const;
};

using HtmlToken = std::variant<HtmlText, HtmlTag>;

std::vector<HtmlToken> scanHtml(QStringView html);
bool isKnownHtmlTag(QString const& name);
// The index of the last token of the element that starts at `start` (its end tag), the
// start itself for a self-closing tag, the last index when the element never closes.
qsizetype skipHtmlSubtree(std::vector<HtmlToken> const& tokens, qsizetype start);

QString decodeHtmlEntities(QString const& text);
QString stripHtmlTags(QString const& text);
std::optional<QString> extractHtmlTitle(QString const& html);

// Runs of white space (Unicode, the no-break space included) as one space; not trimmed.
QString collapseWhiteSpace(QString const& text);

} // namespace tessarin::agent_harness

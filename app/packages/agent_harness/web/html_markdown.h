#pragma once

// A web page as compact Markdown for a language model: headings, paragraphs, links, images,
// emphasis, code, lists, tables and quotes survive; the head, scripts, styles, navigation,
// footers, frames and embedded objects go. Works on the token list with a few stacks, and
// never fails: malformed markup degrades into text.

#include <QString>
#include <QUrl>

namespace tessarin::agent_harness {

// Relative link and image targets resolve against `baseUrl`.
QString htmlToMarkdown(QString const& html, QUrl const& baseUrl);

} // namespace tessarin::agent_harness

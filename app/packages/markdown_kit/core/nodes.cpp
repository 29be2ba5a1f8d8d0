#include "app/packages/markdown_kit/core/text_util.h"
#include "app/packages/markdown_kit/markdown_kit.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <cstring>
#include <memory>
#include <mutex>

// The parsed document: cmark-gfm with the GitHub extensions (tables, strike-through,
// autolinks, task lists) and footnotes, never with raw HTML interpreted. Diagram and
// section fences become elements of their own; a fence the text never closes stays code.
// The tree is walked with cmark's iterator, so deep nesting cannot exhaust the stack.

namespace tessarin::markdown {

using namespace detail;

namespace {

    struct ParserDeleter {
        void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
    };
    struct NodeDeleter {
        void operator()(cmark_node* node) const { cmark_node_free(node); }
    };
    struct IterDeleter {
        void operator()(cmark_iter* iter) const { cmark_iter_free(iter); }
    };

    void attachExtension(cmark_parser* parser, char const* name)
    {
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser, extension);
    }

    std::unique_ptr<cmark_node, NodeDeleter> parseDocument(QByteArray const& utf8)
    {
        static std::once_flag registered;
        std::call_once(registered, [] { cmark_gfm_core_extensions_ensure_registered(); });
        std::unique_ptr<cmark_parser, ParserDeleter> parser(cmark_parser_new(CMARK_OPT_FOOTNOTES));
        for (char const* name : { "table", "strikethrough", "autolink", "tasklist" })
            attachExtension(parser.get(), name);
        cmark_parser_feed(parser.get(), utf8.constData(), size_t(utf8.size()));
        return std::unique_ptr<cmark_node, NodeDeleter>(cmark_parser_finish(parser.get()));
    }

    QString fromUtf8(char const* text) { return text ? QString::fromUtf8(text) : QString(); }

    bool isType(cmark_node* node, char const* name)
    {
        char const* type = cmark_node_get_type_string(node);
        return type && std::strcmp(type, name) == 0;
    }

    // A fenced block's kind when its info begins with the word "mermaid" or "section".
    QString fenceKindOf(QString const& info)
    {
        QStringView const t = trimmed(info);
        for (QLatin1StringView word : { QLatin1StringView("mermaid"), QLatin1StringView("section") }) {
            if (!startsWithAsciiCi(t, 0, word))
                continue;
            if (t.size() == word.size() || t[word.size()] == u' ' || t[word.size()] == u'\t')
                return word.toString();
        }
        return {};
    }

    QString headingId(QString const& text, QHash<QString, int>& used)
    {
        QString id;
        for (QChar c : trimmed(text).toString().toLower()) {
            if (c.isLetterOrNumber() || c == u'_' || c == u'-')
                id += c;
            else if (c == u' ')
                id += u'-';
        }
        int& seen = used[id];
        QString const unique = seen == 0 ? id : id + u'-' + QString::number(seen);
        ++seen;
        return unique;
    }

    class NodeLister {
    public:
        explicit NodeLister(QString const& source)
            : m_lines(splitLines(source))
        {
        }

        std::vector<MarkdownNode> list(cmark_node* document)
        {
            std::unique_ptr<cmark_iter, IterDeleter> iter(cmark_iter_new(document));
            cmark_event_type event;
            int depth = -1; // the document itself is not listed
            std::vector<std::pair<size_t, qsizetype>> open; // listed index, text start
            while ((event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE) {
                cmark_node* node = cmark_iter_get_node(iter.get());
                if (event == CMARK_EVENT_EXIT) {
                    --depth;
                    if (!open.empty()) {
                        auto [index, start] = open.back();
                        open.pop_back();
                        finish(index, start);
                    }
                    continue;
                }
                if (cmark_node_get_type(node) == CMARK_NODE_DOCUMENT) {
                    ++depth;
                    continue;
                }
                bool const leaf = cmark_node_first_child(node) == nullptr && !isContainer(node);
                addText(node);
                size_t const index = enter(node, depth);
                if (!leaf) {
                    ++depth;
                    open.emplace_back(index, m_stream.size());
                }
            }
            return std::move(m_nodes);
        }

    private:
        static bool isContainer(cmark_node* node)
        {
            switch (cmark_node_get_type(node)) {
            case CMARK_NODE_TEXT:
            case CMARK_NODE_CODE:
            case CMARK_NODE_CODE_BLOCK:
            case CMARK_NODE_HTML_BLOCK:
            case CMARK_NODE_HTML_INLINE:
            case CMARK_NODE_SOFTBREAK:
            case CMARK_NODE_LINEBREAK:
            case CMARK_NODE_THEMATIC_BREAK:
                return false;
            default:
                return true;
            }
        }

        // Text content accumulates in one stream; an element's text is the stretch written
        // between its entry and its exit, so the whole walk stays linear.
        void addText(cmark_node* node)
        {
            QString piece;
            switch (cmark_node_get_type(node)) {
            case CMARK_NODE_TEXT:
            case CMARK_NODE_CODE:
            case CMARK_NODE_HTML_INLINE:
            case CMARK_NODE_CODE_BLOCK:
            case CMARK_NODE_HTML_BLOCK:
                piece = fromUtf8(cmark_node_get_literal(node));
                break;
            case CMARK_NODE_SOFTBREAK:
            case CMARK_NODE_LINEBREAK:
                piece = QStringLiteral("\n");
                break;
            default:
                return;
            }
            m_stream += piece;
        }

        void finish(size_t index, qsizetype start)
        {
            if (index < m_nodes.size() && m_nodes[index].text.isNull())
                m_nodes[index].text = m_stream.mid(start);
            if (QString const& kind = m_nodes[index].kind; kind.size() == 2 && kind[0] == u'h' && kind[1].isDigit())
                m_nodes[index].attributes.insert(QStringLiteral("id"), headingId(m_nodes[index].text, m_headingIds));
        }

        size_t push(QString kind, int level, QString text = QString(), QMap<QString, QString> attributes = {})
        {
            m_nodes.push_back(MarkdownNode { std::move(kind), level, std::move(text), std::move(attributes) });
            return m_nodes.size() - 1;
        }

        size_t enter(cmark_node* node, int depth)
        {
            switch (cmark_node_get_type(node)) {
            case CMARK_NODE_PARAGRAPH:
                return push(QStringLiteral("p"), depth);
            case CMARK_NODE_HEADING:
                return push(u'h' + QString::number(cmark_node_get_heading_level(node)), depth);
            case CMARK_NODE_BLOCK_QUOTE:
                return push(QStringLiteral("blockquote"), depth);
            case CMARK_NODE_LIST:
                return push(
                    cmark_node_get_list_type(node) == CMARK_ORDERED_LIST ? QStringLiteral("ol") : QStringLiteral("ul"),
                    depth);
            case CMARK_NODE_ITEM: {
                QMap<QString, QString> attributes;
                if (isType(node, "tasklist"))
                    attributes.insert(QStringLiteral("checked"),
                        cmark_gfm_extensions_get_tasklist_item_checked(node) ? QStringLiteral("true")
                                                                             : QStringLiteral("false"));
                return push(QStringLiteral("li"), depth, QString(), attributes);
            }
            case CMARK_NODE_THEMATIC_BREAK:
                return push(QStringLiteral("hr"), depth, QStringLiteral(""));
            case CMARK_NODE_HTML_BLOCK:
            case CMARK_NODE_HTML_INLINE:
                // Raw HTML is never interpreted: it is listed as the text it is.
                return push(QStringLiteral("text"), depth, fromUtf8(cmark_node_get_literal(node)));
            case CMARK_NODE_CODE_BLOCK:
                return codeBlock(node, depth);
            case CMARK_NODE_CODE:
                return push(QStringLiteral("code"), depth, fromUtf8(cmark_node_get_literal(node)));
            case CMARK_NODE_EMPH:
                return push(QStringLiteral("em"), depth);
            case CMARK_NODE_STRONG:
                return push(QStringLiteral("strong"), depth);
            case CMARK_NODE_LINK: {
                QMap<QString, QString> attributes { { QStringLiteral("href"), fromUtf8(cmark_node_get_url(node)) } };
                if (QString const title = fromUtf8(cmark_node_get_title(node)); !title.isEmpty())
                    attributes.insert(QStringLiteral("title"), title);
                return push(QStringLiteral("a"), depth, QString(), attributes);
            }
            case CMARK_NODE_IMAGE: {
                QMap<QString, QString> attributes { { QStringLiteral("src"), fromUtf8(cmark_node_get_url(node)) } };
                if (QString const title = fromUtf8(cmark_node_get_title(node)); !title.isEmpty())
                    attributes.insert(QStringLiteral("title"), title);
                return push(QStringLiteral("img"), depth, QString(), attributes);
            }
            case CMARK_NODE_TEXT:
                return push(QStringLiteral("text"), depth, fromUtf8(cmark_node_get_literal(node)));
            case CMARK_NODE_SOFTBREAK:
            case CMARK_NODE_LINEBREAK:
                return push(QStringLiteral("br"), depth, QStringLiteral("\n"));
            default:
                break;
            }
            QString kind = fromUtf8(cmark_node_get_type_string(node));
            if (isType(node, "table_header"))
                kind = QStringLiteral("tr");
            else if (isType(node, "table_row"))
                kind = QStringLiteral("tr");
            else if (isType(node, "table_cell"))
                kind = QStringLiteral("td");
            else if (isType(node, "strikethrough"))
                kind = QStringLiteral("del");
            QMap<QString, QString> attributes;
            if (isType(node, "tasklist"))
                attributes.insert(QStringLiteral("checked"),
                    cmark_gfm_extensions_get_tasklist_item_checked(node) ? QStringLiteral("true")
                                                                         : QStringLiteral("false"));
            return push(kind, depth, QString(), attributes);
        }

        size_t codeBlock(cmark_node* node, int depth)
        {
            QString const info = fromUtf8(cmark_node_get_fence_info(node));
            QString body = fromUtf8(cmark_node_get_literal(node));
            if (body.endsWith(u'\n'))
                body.chop(1);
            int length = 0, offset = 0;
            char fenceChar = 0;
            bool const fenced = cmark_node_get_fenced(node, &length, &offset, &fenceChar) != 0;
            QString const kind = fenced ? fenceKindOf(info) : QString();
            if (!kind.isEmpty() && isClosed(node, QChar(fenceChar), length)) {
                if (kind == u"mermaid")
                    return push(QStringLiteral("mermaid"), depth, body);
                return push(
                    QStringLiteral("section-box"), depth, body, { { QStringLiteral("title"), sectionTitle(info) } });
            }
            size_t const pre = push(QStringLiteral("pre"), depth, body);
            QMap<QString, QString> attributes;
            QString const language = kind.isEmpty() ? trimmed(info).toString().section(u' ', 0, 0) : kind;
            if (!language.isEmpty())
                attributes.insert(QStringLiteral("class"), QStringLiteral("language-") + language);
            push(QStringLiteral("code"), depth + 1, body, attributes);
            return pre;
        }

        // cmark does not say whether a fence was closed: a closed one ends on its closing line.
        bool isClosed(cmark_node* node, QChar fenceChar, int length) const
        {
            int const start = cmark_node_get_start_line(node);
            int const end = cmark_node_get_end_line(node);
            if (end <= start || end > m_lines.size())
                return false;
            // The closing line sits in the same containers as the opening one.
            qsizetype const prefix = std::max(0, cmark_node_get_start_column(node) - 1);
            QString const line = m_lines[end - 1].mid(std::min(prefix, m_lines[end - 1].size()));
            QString const whole = m_lines[end - 1];
            return isMarkdownFenceClose(line, fenceChar, length) || isMarkdownFenceClose(whole, fenceChar, length);
        }

        QStringList m_lines;
        std::vector<MarkdownNode> m_nodes;
        QString m_stream;
        QHash<QString, int> m_headingIds;
    };

} // namespace

std::vector<MarkdownNode> parseMarkdownNodes(QString const& text)
{
    auto document = parseDocument(text.toUtf8());
    if (!document)
        return {};
    return NodeLister(text).list(document.get());
}

} // namespace tessarin::markdown

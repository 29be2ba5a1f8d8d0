#include "app/shared/richtext/rich_text_delta.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

// Markdown becomes delta operations by walking cmark-gfm's tree (GitHub-flavoured: tables,
// strike-through, autolinks, task lists). Inline marks become attributes of text inserts;
// block kinds become attributes of the line break that ends each line, as the editor's
// delta documents keep them. The walk uses cmark's iterator, not recursion, so deeply
// nested quotes or lists cannot exhaust the stack.

namespace tessarin::richtext {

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

    bool isType(cmark_node* node, char const* name)
    {
        char const* type = cmark_node_get_type_string(node);
        return type && std::strcmp(type, name) == 0;
    }

    QString literalOf(cmark_node* node)
    {
        char const* literal = cmark_node_get_literal(node);
        return literal ? QString::fromUtf8(literal) : QString();
    }

    class DeltaBuilder {
    public:
        void text(QString const& text)
        {
            if (!text.isEmpty())
                insert(text, inlineAttributes());
        }
        void embed(Json object)
        {
            m_ops.push_back(Json::object({ { "insert", std::move(object) } }));
            m_lineOpen = true;
        }
        // Ends the current line with the block attributes in force.
        void endLine(Json const& blockAttributes)
        {
            insert(QStringLiteral("\n"), blockAttributes);
            m_lineOpen = false;
        }
        bool lineOpen() const { return m_lineOpen; }

        void pushInline(char const* key, Json value)
        {
            m_inline.emplace_back(key, std::move(value));
            refreshInlineAttributes();
        }
        void popInline()
        {
            if (!m_inline.empty())
                m_inline.pop_back();
            refreshInlineAttributes();
        }

        Json take() { return std::move(m_ops); }

    private:
        Json const& inlineAttributes() const { return m_inlineAttributes; }
        void refreshInlineAttributes()
        {
            m_inlineAttributes = Json::object();
            for (auto const& [key, value] : m_inline)
                m_inlineAttributes[key] = value;
        }

        // Adjacent text inserts with the same attributes are one operation, as a composed
        // delta has them.
        void insert(QString const& text, Json const& attributes)
        {
            std::string const bytes = text.toStdString();
            if (!m_ops.empty()) {
                Json& last = m_ops.back();
                auto const lastAttributes = last.find("attributes");
                bool const sameAttributes
                    = lastAttributes == last.end() ? attributes.empty() : *lastAttributes == attributes;
                Json& lastInsert = *last.find("insert");
                if (lastInsert.is_string() && sameAttributes) {
                    lastInsert.get_ref<std::string&>() += bytes;
                    m_lineOpen = m_lineOpen || text != QStringLiteral("\n");
                    return;
                }
            }
            Json op = Json::object({ { "insert", bytes } });
            if (!attributes.empty())
                op["attributes"] = attributes;
            m_ops.push_back(std::move(op));
            m_lineOpen = true;
        }

        Json m_ops = Json::array();
        std::vector<std::pair<std::string, Json>> m_inline;
        Json m_inlineAttributes = Json::object();
        bool m_lineOpen = false;
    };

    // The block context of the line being written: heading, list, quote or code.
    struct BlockState {
        int heading = 0;
        int quoteDepth = 0;
        bool code = false;
        std::vector<std::string> lists; // "bullet", "ordered", "checked", "unchecked" per open item

        Json attributes() const
        {
            Json attributes = Json::object();
            if (heading > 0)
                attributes["header"] = heading;
            if (!lists.empty()) {
                attributes["list"] = lists.back();
                if (lists.size() > 1)
                    attributes["indent"] = static_cast<int>(lists.size() - 1);
            }
            if (quoteDepth > 0)
                attributes["blockquote"] = true;
            if (code)
                attributes["code-block"] = true;
            return attributes;
        }
    };

    void attachExtensions(cmark_parser* parser)
    {
        static std::once_flag registered;
        std::call_once(registered, [] { cmark_gfm_core_extensions_ensure_registered(); });
        for (char const* name : { "table", "strikethrough", "autolink", "tasklist" })
            if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
                cmark_parser_attach_syntax_extension(parser, extension);
    }

} // namespace

Json markdownOps(QString const& text)
{
    std::unique_ptr<cmark_parser, ParserDeleter> parser(cmark_parser_new(CMARK_OPT_DEFAULT | CMARK_OPT_VALIDATE_UTF8));
    if (!parser)
        return Json::array();
    attachExtensions(parser.get());
    QByteArray const bytes = text.toUtf8();
    cmark_parser_feed(parser.get(), bytes.constData(), static_cast<size_t>(bytes.size()));
    std::unique_ptr<cmark_node, NodeDeleter> root(cmark_parser_finish(parser.get()));
    if (!root)
        return Json::array();

    DeltaBuilder out;
    BlockState block;
    std::unique_ptr<cmark_iter, IterDeleter> iter(cmark_iter_new(root.get()));
    cmark_event_type event;
    while ((event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE) {
        cmark_node* node = cmark_iter_get_node(iter.get());
        bool const enter = event == CMARK_EVENT_ENTER;
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_PARAGRAPH:
            if (!enter)
                out.endLine(block.attributes());
            break;
        case CMARK_NODE_HEADING:
            if (enter) {
                block.heading = cmark_node_get_heading_level(node);
            } else {
                out.endLine(block.attributes());
                block.heading = 0;
            }
            break;
        case CMARK_NODE_BLOCK_QUOTE:
            block.quoteDepth += enter ? 1 : -1;
            break;
        case CMARK_NODE_ITEM:
            if (enter) {
                cmark_node* list = cmark_node_parent(node);
                std::string kind = list && cmark_node_get_list_type(list) == CMARK_ORDERED_LIST ? "ordered" : "bullet";
                if (isType(node, "tasklist"))
                    kind = cmark_gfm_extensions_get_tasklist_item_checked(node) ? "checked" : "unchecked";
                block.lists.push_back(kind);
            } else {
                // An item without a paragraph of its own still shows as a list line.
                if (!cmark_node_first_child(node))
                    out.endLine(block.attributes());
                block.lists.pop_back();
            }
            break;
        case CMARK_NODE_CODE_BLOCK: {
            QString code = literalOf(node);
            if (code.endsWith(QLatin1Char('\n')))
                code.chop(1);
            BlockState inCode = block;
            inCode.code = true;
            for (QStringView line : QStringView(code).split(QLatin1Char('\n'))) {
                out.text(line.toString());
                out.endLine(inCode.attributes());
            }
            break;
        }
        case CMARK_NODE_HTML_BLOCK: {
            QString html = literalOf(node);
            if (html.endsWith(QLatin1Char('\n')))
                html.chop(1);
            for (QStringView line : QStringView(html).split(QLatin1Char('\n'))) {
                out.text(line.toString());
                out.endLine(block.attributes());
            }
            break;
        }
        case CMARK_NODE_THEMATIC_BREAK:
            out.embed(Json::object({ { "divider", "hr" } }));
            out.endLine(Json::object());
            break;
        case CMARK_NODE_TEXT:
        case CMARK_NODE_HTML_INLINE:
            out.text(literalOf(node));
            break;
        case CMARK_NODE_CODE:
            out.pushInline("code", true);
            out.text(literalOf(node));
            out.popInline();
            break;
        case CMARK_NODE_SOFTBREAK:
            out.text(QStringLiteral(" "));
            break;
        case CMARK_NODE_LINEBREAK:
            out.endLine(block.attributes());
            break;
        case CMARK_NODE_EMPH:
            enter ? out.pushInline("italic", true) : out.popInline();
            break;
        case CMARK_NODE_STRONG:
            enter ? out.pushInline("bold", true) : out.popInline();
            break;
        case CMARK_NODE_LINK: {
            char const* url = cmark_node_get_url(node);
            enter ? out.pushInline("link", std::string(url ? url : "")) : out.popInline();
            break;
        }
        case CMARK_NODE_IMAGE:
            if (enter) {
                char const* url = cmark_node_get_url(node);
                out.embed(Json::object({ { "image", std::string(url ? url : "") } }));
                // The description is the image's alternative text, not note text.
                cmark_iter_reset(iter.get(), node, CMARK_EVENT_EXIT);
            }
            break;
        default:
            if (isType(node, "strikethrough")) {
                enter ? out.pushInline("strike", true) : out.popInline();
            } else if (isType(node, "table_cell")) {
                if (!enter && cmark_node_next(node))
                    out.text(QStringLiteral(" | "));
            } else if (isType(node, "table_row") || isType(node, "table_header")) {
                if (!enter)
                    out.endLine(block.attributes());
            }
            break;
        }
    }
    return out.take();
}

} // namespace tessarin::richtext

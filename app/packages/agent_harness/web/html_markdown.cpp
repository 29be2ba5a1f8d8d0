#include "app/packages/agent_harness/web/html_markdown.h"

#include "app/packages/agent_harness/web/html_text.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <optional>

namespace tessarin::agent_harness {

namespace {

    class MdWriter {
    public:
        void write(QString const& text)
        {
            if (text.isEmpty())
                return;
            m_buffer += text;
            qsizetype newlines = 0;
            while (newlines < text.size() && text[text.size() - 1 - newlines] == u'\n')
                ++newlines;
            m_trailingNewlines = newlines == text.size() ? m_trailingNewlines + newlines : newlines;
        }
        void ensureNewlines(int count)
        {
            if (m_buffer.isEmpty())
                return;
            while (m_trailingNewlines < count) {
                m_buffer += u'\n';
                ++m_trailingNewlines;
            }
        }
        QString const& text() const { return m_buffer; }

    private:
        QString m_buffer;
        qsizetype m_trailingNewlines = 0;
    };

    enum class FrameKind { code, bold, italic, link, blockquote, cell };

    struct Frame {
        FrameKind kind;
        std::optional<QString> href;
        MdWriter writer;
    };

    struct ListContext {
        bool ordered = false;
        qint64 counter = 1;
    };

    QString collapseInline(QString const& text) { return collapseWhiteSpace(text).trimmed(); }

    bool isUselessLink(QString const& target)
    {
        if (target.isEmpty() || target.startsWith(u'#'))
            return true;
        QString const lower = target.toLower();
        for (char const* scheme : { "javascript:", "mailto:", "tel:", "data:" })
            if (lower.startsWith(QLatin1String(scheme)))
                return true;
        return false;
    }

    bool isSkippedElement(QString const& name)
    {
        static QSet<QString> const names { "head", "title", "script", "style", "noscript", "template", "svg", "iframe",
            "nav", "footer", "select", "object" };
        return names.contains(name);
    }

    class Converter {
    public:
        explicit Converter(QUrl baseUrl)
            : m_baseUrl(std::move(baseUrl))
        {
        }

        QString convert(std::vector<HtmlToken> const& tokens)
        {
            for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i) {
                if (auto const* text = std::get_if<HtmlText>(&tokens[i])) {
                    writeText(text->text);
                    continue;
                }
                auto const& tag = std::get<HtmlTag>(tokens[i]);
                if (!tag.isClosing && isSkippedElement(tag.name)) {
                    i = skipHtmlSubtree(tokens, i);
                    continue;
                }
                handleTag(tag);
            }
            // Elements left open keep their text, without their markers.
            for (Frame const& frame : m_frames)
                m_root.write(frame.writer.text());
            m_frames.clear();
            return finalize(m_root.text());
        }

    private:
        MdWriter& current() { return m_frames.empty() ? m_root : m_frames.back().writer; }
        void ensure(int count) { current().ensureNewlines(count); }
        void write(QString const& text) { current().write(text); }

        void writeText(QString const& raw)
        {
            if (m_inPre) {
                m_preBuffer += decodeHtmlEntities(raw);
                return;
            }
            write(collapseWhiteSpace(decodeHtmlEntities(raw)));
        }

        enum class TagKind {
            none,
            heading,
            block,
            br,
            hr,
            link,
            image,
            bold,
            italic,
            code,
            pre,
            quote,
            list,
            item,
            table,
            row,
            cell
        };

        static TagKind kindOf(QString const& name)
        {
            static QHash<QString, TagKind> const kinds = [] {
                QHash<QString, TagKind> table;
                for (char const* heading : { "h1", "h2", "h3", "h4", "h5", "h6" })
                    table.insert(QString::fromLatin1(heading), TagKind::heading);
                for (char const* block : { "p", "div", "section", "article", "main", "aside", "figure", "figcaption",
                         "details", "summary", "dl", "dt", "dd", "header", "form" })
                    table.insert(QString::fromLatin1(block), TagKind::block);
                table.insert(QStringLiteral("br"), TagKind::br);
                table.insert(QStringLiteral("hr"), TagKind::hr);
                table.insert(QStringLiteral("a"), TagKind::link);
                table.insert(QStringLiteral("img"), TagKind::image);
                table.insert(QStringLiteral("b"), TagKind::bold);
                table.insert(QStringLiteral("strong"), TagKind::bold);
                table.insert(QStringLiteral("i"), TagKind::italic);
                table.insert(QStringLiteral("em"), TagKind::italic);
                table.insert(QStringLiteral("code"), TagKind::code);
                table.insert(QStringLiteral("pre"), TagKind::pre);
                table.insert(QStringLiteral("blockquote"), TagKind::quote);
                table.insert(QStringLiteral("ul"), TagKind::list);
                table.insert(QStringLiteral("ol"), TagKind::list);
                table.insert(QStringLiteral("li"), TagKind::item);
                table.insert(QStringLiteral("table"), TagKind::table);
                table.insert(QStringLiteral("tr"), TagKind::row);
                table.insert(QStringLiteral("td"), TagKind::cell);
                table.insert(QStringLiteral("th"), TagKind::cell);
                return table;
            }();
            return kinds.value(name, TagKind::none);
        }

        void handleTag(HtmlTag const& tag)
        {
            TagKind const kind = kindOf(tag.name);
            if (m_inPre && kind != TagKind::pre && kind != TagKind::code)
                return;
            bool const start = !tag.isClosing;
            switch (kind) {
            case TagKind::none:
                break;
            case TagKind::heading:
                ensure(2);
                if (start)
                    write(QString(tag.name[1].unicode() - u'0', u'#') + u' ');
                break;
            case TagKind::block:
                ensure(2);
                break;
            case TagKind::br:
                if (start)
                    write(QStringLiteral("\n"));
                break;
            case TagKind::hr:
                if (start) {
                    ensure(2);
                    write(QStringLiteral("---"));
                    ensure(2);
                }
                break;
            case TagKind::link:
                if (start)
                    m_frames.push_back(Frame { FrameKind::link,
                        tag.hasAttribute(u"href") ? std::optional(tag.attribute(u"href")) : std::nullopt, {} });
                else
                    closeLink();
                break;
            case TagKind::image:
                if (start)
                    writeImage(tag);
                break;
            case TagKind::bold:
                start ? pushFrame(FrameKind::bold) : closeInline(FrameKind::bold, QStringLiteral("**"));
                break;
            case TagKind::italic:
                start ? pushFrame(FrameKind::italic) : closeInline(FrameKind::italic, QStringLiteral("*"));
                break;
            case TagKind::code:
                if (!m_inPre)
                    start ? pushFrame(FrameKind::code) : closeCode();
                else if (start)
                    captureCodeLanguage(tag);
                break;
            case TagKind::pre:
                if (!start) {
                    closePre();
                } else if (!tag.selfClosing) {
                    m_inPre = true;
                    m_codeLanguage.reset();
                }
                break;
            case TagKind::quote:
                start ? pushFrame(FrameKind::blockquote) : closeBlockquote();
                break;
            case TagKind::list:
                if (start) {
                    ensure(m_lists.empty() ? 2 : 1);
                    m_lists.push_back(ListContext { tag.name == QLatin1String("ol"), 1 });
                } else {
                    if (!m_lists.empty())
                        m_lists.pop_back();
                    ensure(2);
                }
                break;
            case TagKind::item:
                if (start && !m_lists.empty()) {
                    ensure(1);
                    write(QString(2 * (m_lists.size() - 1), u' '));
                    ListContext& list = m_lists.back();
                    write((list.ordered ? QString::number(list.counter++) + u'.' : QStringLiteral("-")) + u' ');
                }
                break;
            case TagKind::table:
                m_inTable = start;
                ensure(2);
                break;
            case TagKind::row:
                if (m_inTable)
                    start ? startRow() : endRow();
                break;
            case TagKind::cell:
                if (m_inTable)
                    start ? pushFrame(FrameKind::cell) : closeCell(tag.name == QLatin1String("th"));
                break;
            }
        }

        void pushFrame(FrameKind kind) { m_frames.push_back(Frame { kind, std::nullopt, {} }); }

        // The innermost open frame of the kind, with every frame opened inside it folded into
        // it as plain text; none when no such frame is open.
        std::optional<Frame> popFrame(FrameKind kind)
        {
            auto const found = std::find_if(
                m_frames.rbegin(), m_frames.rend(), [kind](Frame const& frame) { return frame.kind == kind; });
            if (found == m_frames.rend())
                return std::nullopt;
            qsizetype const index = qsizetype(m_frames.size()) - 1 - (found - m_frames.rbegin());
            while (qsizetype(m_frames.size()) - 1 > index) {
                Frame top = std::move(m_frames.back());
                m_frames.pop_back();
                m_frames.back().writer.write(top.writer.text());
            }
            Frame frame = std::move(m_frames.back());
            m_frames.pop_back();
            return frame;
        }

        void closeInline(FrameKind kind, QString const& marker)
        {
            auto frame = popFrame(kind);
            if (!frame)
                return;
            QString const text = collapseInline(frame->writer.text());
            write(text.isEmpty() ? QStringLiteral(" ") : marker + text + marker);
        }

        void closeCode()
        {
            auto frame = popFrame(FrameKind::code);
            if (!frame)
                return;
            QString const text = collapseInline(frame->writer.text());
            if (text.isEmpty()) {
                write(QStringLiteral(" "));
                return;
            }
            QString const fence = text.contains(u'`') ? QStringLiteral("``") : QStringLiteral("`");
            write(fence + text + fence);
        }

        std::optional<QString> resolveLink(QString const& target) const
        {
            if (isUselessLink(target))
                return std::nullopt;
            QUrl const relative(target);
            if (!relative.isValid())
                return target;
            QUrl const resolved = m_baseUrl.resolved(relative);
            return resolved.isValid() ? resolved.toString() : target;
        }

        void closeLink()
        {
            auto frame = popFrame(FrameKind::link);
            if (!frame)
                return;
            QString const text = collapseInline(frame->writer.text());
            if (text.isEmpty())
                return;
            auto const link = resolveLink(frame->href.value_or(QString()).trimmed());
            if (link && *link != text)
                write(u'[' + text + QStringLiteral("](") + *link + u')');
            else
                write(text);
        }

        void closeBlockquote()
        {
            auto frame = popFrame(FrameKind::blockquote);
            if (!frame)
                return;
            QString const text = frame->writer.text().trimmed();
            if (text.isEmpty())
                return;
            QStringList lines = text.split(u'\n');
            for (QString& line : lines)
                line = line.trimmed().isEmpty() ? QStringLiteral(">") : QStringLiteral("> ") + line;
            ensure(2);
            write(lines.join(u'\n'));
            ensure(2);
        }

        void closeCell(bool header)
        {
            auto frame = popFrame(FrameKind::cell);
            if (!frame)
                return;
            QString text = collapseInline(frame->writer.text());
            text.replace(u'|', QStringLiteral("\\|"));
            write(u' ' + text + QStringLiteral(" |"));
            ++m_cellCount;
            if (header)
                m_rowHasHeader = true;
        }

        void startRow()
        {
            ensure(1);
            write(QStringLiteral("|"));
        }

        void endRow()
        {
            write(QStringLiteral("\n"));
            if (m_rowHasHeader && m_cellCount > 0) {
                QString separator = QStringLiteral("|");
                for (qint64 i = 0; i < m_cellCount; ++i)
                    separator += QStringLiteral(" --- |");
                write(separator + u'\n');
            }
            m_rowHasHeader = false;
            m_cellCount = 0;
        }

        void writeImage(HtmlTag const& tag)
        {
            QString const src = tag.attribute(u"src").trimmed();
            if (src.isEmpty() || src.startsWith(QStringLiteral("data:")))
                return;
            QString const alt = collapseInline(decodeHtmlEntities(tag.attribute(u"alt")));
            write(QStringLiteral("![") + alt + QStringLiteral("](") + resolveLink(src).value_or(src) + u')');
        }

        void captureCodeLanguage(HtmlTag const& tag)
        {
            static QString const prefix = QStringLiteral("language-");
            for (QString const& token : tag.classTokens()) {
                if (token.startsWith(prefix) && token.size() > prefix.size()) {
                    m_codeLanguage = token.mid(prefix.size());
                    return;
                }
            }
        }

        void closePre()
        {
            m_inPre = false;
            QString text = std::exchange(m_preBuffer, QString());
            if (text.startsWith(u'\n'))
                text.remove(0, 1);
            if (text.endsWith(u'\n'))
                text.chop(1);
            ensure(2);
            write(QStringLiteral("```") + m_codeLanguage.value_or(QString()) + u'\n');
            write(text + u'\n');
            write(QStringLiteral("```"));
            ensure(2);
        }

        static QString finalize(QString text)
        {
            static QRegularExpression const trailingBlanks(QStringLiteral("[ \\t]+\\n"));
            static QRegularExpression const blankRuns(QStringLiteral("\\n{3,}"));
            text.replace(trailingBlanks, QStringLiteral("\n"));
            text.replace(blankRuns, QStringLiteral("\n\n"));
            return text.trimmed();
        }

        QUrl m_baseUrl;
        MdWriter m_root;
        std::vector<Frame> m_frames;
        std::vector<ListContext> m_lists;
        bool m_inPre = false;
        QString m_preBuffer;
        std::optional<QString> m_codeLanguage;
        bool m_inTable = false;
        bool m_rowHasHeader = false;
        qint64 m_cellCount = 0;
    };

} // namespace

QString htmlToMarkdown(QString const& html, QUrl const& baseUrl) { return Converter(baseUrl).convert(scanHtml(html)); }

} // namespace tessarin::agent_harness

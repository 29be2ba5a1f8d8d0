#include "app/packages/agent_harness/hashline/input.h"

#include <QRegularExpression>
#include <map>
#include <set>

namespace tessarin::agent_harness {

namespace {

    QString const space = QString::fromLatin1(hashlineWhiteClass);

    QStringList splitAnyBreak(QString const& text)
    {
        static QRegularExpression const lineBreak(QStringLiteral("\r\n|\n"));
        return text.split(lineBreak);
    }

    QString withoutLeadingBom(QString const& text) { return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text; }

    QString stripApplyPatchPathNoise(QString const& text)
    {
        static QRegularExpression const noise(
            QStringLiteral(
                "^\\*{0,3}%1*(?:(?:update|add|delete|move)[^A-Za-z0-9]*(?:file|to)?[^A-Za-z0-9]*:)?%1*\\*{0,3}%1*")
                .arg(space),
            QRegularExpression::CaseInsensitiveOption);
        auto match = noise.match(text);
        return match.hasMatch() ? text.mid(match.capturedLength()) : text;
    }

    QString normalizeHashlinePath(QString const& text)
    {
        return stripApplyPatchPathNoise(unquoteHashlinePath(trimHashlineWhite(text)));
    }

    bool isHexChar(QChar c)
    {
        char16_t const u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
    }

    std::optional<HashlineHeader> tryParseRecoveryHeader(QString const& line)
    {
        if (!line.startsWith(u'[') || !line.endsWith(u']') || line.size() < 2)
            return std::nullopt;
        QString const inner = stripApplyPatchPathNoise(trimHashlineWhite(QStringView(line).mid(1, line.size() - 2)));
        if (inner.isEmpty())
            return std::nullopt;
        HashlineHeader header;
        QString const untrailed = trimHashlineWhiteEnd(inner);
        qsizetype const n = untrailed.size();
        QString pathPart;
        if (n >= 5 && untrailed[n - 5] == u'#' && isHexChar(untrailed[n - 4]) && isHexChar(untrailed[n - 3])
            && isHexChar(untrailed[n - 2]) && isHexChar(untrailed[n - 1])) {
            header.tag = untrailed.right(4).toUpper();
            pathPart = untrailed.left(n - 5);
        } else {
            pathPart = untrailed;
        }
        if (pathPart.contains(u'#'))
            return std::nullopt;
        header.path = normalizeHashlinePath(pathPart);
        if (header.path.isEmpty())
            return std::nullopt;
        return header;
    }

    // A header line of the input, none for a line that does not begin with "[", a failure for
    // one that does but is no header.
    std::expected<std::optional<HashlineHeader>, ToolFailure> parseHashlineHeaderLine(QString const& raw)
    {
        QString const line = trimHashlineWhiteEnd(raw);
        if (!line.startsWith(u'['))
            return std::nullopt;
        if (auto header = tryParseHeader(line)) {
            header->path = normalizeHashlinePath(header->path);
            if (header->path.isEmpty())
                return std::unexpected(
                    ToolFailure::hashline(QStringLiteral("Input header \"[]\" is empty; provide a file path.")));
            return header;
        }
        if (auto header = tryParseRecoveryHeader(line))
            return header;
        return std::unexpected(ToolFailure::hashline(
            QStringLiteral("Input header must be [PATH] or [PATH#TAG] with a 4-hex content-hash tag; got \"") + line
            + QStringLiteral("\".")));
    }

    ToolFailure invalidFirstLine(QString const& raw)
    {
        static QRegularExpression const unified(
            QStringLiteral("^@@%1+[-+]?\\d+,\\d+%1+[-+]?\\d+,\\d+%1+@@").arg(space));
        QString const line = trimHashlineWhiteEnd(raw);
        if (unified.match(line).hasMatch())
            return ToolFailure::hashline(QStringLiteral(
                "unified-diff hunk header (`@@ -N,M +N,M @@`) is not valid in hashline. File sections start with "
                "`[path#HASH]`; use `SWAP`, `DEL`, or `INS` ops."));
        return ToolFailure::hashline(
            QStringLiteral(
                "input must begin with \"[PATH#HASH]\" on the first non-blank line for anchored edits; got: \"")
            + line.left(120) + QStringLiteral("\". Example: \"[src/foo.ts#1A2B]\" then edit ops."));
    }

    std::expected<QString, ToolFailure> withFallbackHeader(
        QString const& text, std::optional<QString> const& fallbackPath)
    {
        bool hasHeader = false;
        for (QString const& line : splitAnyBreak(withoutLeadingBom(text))) {
            auto header = parseHashlineHeaderLine(line);
            if (!header)
                return std::unexpected(header.error());
            hasHeader = hasHeader || header->has_value();
        }
        if (hasHeader || !fallbackPath)
            return text;
        QString const path = normalizeHashlinePath(*fallbackPath);
        if (containsRecognizableHashlineOperations(text) && !path.isEmpty())
            return QLatin1Char('[') + path + QStringLiteral("]\n") + text;
        return text;
    }

    QString stripLeadingBlankLines(QString const& text)
    {
        QStringList lines = withoutLeadingBom(text).split(u'\n');
        qsizetype drop = 0;
        while (drop < lines.size()) {
            QString line = lines[drop];
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (!trimHashlineWhite(line).isEmpty()
                && classifyHashlineLine(line, 0).kind != HashlineTokenKind::envelopeBegin)
                break;
            ++drop;
        }
        return lines.mid(drop).join(u'\n');
    }

    struct RawSection {
        QString path;
        std::optional<QString> tag;
        QStringList lines;
    };

} // namespace

HashlinePatchSection::HashlinePatchSection(QString path, std::optional<QString> tag, QString body)
    : m_path(std::move(path))
    , m_tag(std::move(tag))
    , m_body(std::move(body))
    , m_parsed(std::make_shared<std::optional<std::expected<HashlineParseResult, ToolFailure>>>())
{
}

std::expected<HashlineParseResult, ToolFailure> const& HashlinePatchSection::parse() const
{
    if (!*m_parsed)
        m_parsed->emplace(parseHashlinePatch(m_body));
    return **m_parsed;
}

HashlinePatchSection HashlinePatchSection::withPath(QString path) const
{
    HashlinePatchSection copy = *this;
    copy.m_path = std::move(path);
    return copy;
}

bool HashlinePatchSection::hasAnchorScopedEdit() const
{
    auto const& parsed = parse();
    if (!parsed)
        return false;
    return std::any_of(parsed->edits.begin(), parsed->edits.end(), [](HashlineEdit const& e) {
        return e.kind == HashlineEdit::Kind::remove || e.cursor.kind == HashlineCursorKind::before
            || e.cursor.kind == HashlineCursorKind::after;
    });
}

std::vector<qint64> HashlinePatchSection::collectAnchorLines() const
{
    std::set<qint64> lines;
    if (auto const& parsed = parse()) {
        for (auto const& e : parsed->edits) {
            if (e.kind == HashlineEdit::Kind::remove)
                lines.insert(e.anchor);
            else if (e.cursor.kind == HashlineCursorKind::before || e.cursor.kind == HashlineCursorKind::after)
                lines.insert(e.cursor.line);
        }
    }
    return { lines.begin(), lines.end() };
}

std::expected<HashlinePatch, ToolFailure> HashlinePatch::parse(
    QString const& input, std::optional<QString> const& fallbackPath)
{
    auto text = withFallbackHeader(input, fallbackPath);
    if (!text)
        return std::unexpected(text.error());
    QStringList const lines = splitAnyBreak(stripLeadingBlankLines(*text));
    auto first = parseHashlineHeaderLine(lines.value(0));
    if (!first)
        return std::unexpected(first.error());
    if (!*first)
        return std::unexpected(invalidFirstLine(lines.value(0)));

    std::vector<RawSection> raw;
    std::optional<RawSection> current;
    auto finish = [&] {
        if (current && std::any_of(current->lines.begin(), current->lines.end(), [](QString const& l) {
                return !trimHashlineWhite(l).isEmpty();
            }))
            raw.push_back(std::move(*current));
        current.reset();
    };
    for (QString const& line : lines) {
        auto const kind = classifyHashlineLine(line, 0).kind;
        if (kind == HashlineTokenKind::abort || kind == HashlineTokenKind::envelopeEnd)
            break;
        if (kind == HashlineTokenKind::envelopeBegin)
            continue;
        if (trimHashlineWhiteEnd(line).startsWith(u'[')) {
            auto header = parseHashlineHeaderLine(line);
            if (!header)
                return std::unexpected(header.error());
            finish();
            current = RawSection { (*header)->path, (*header)->tag, {} };
            continue;
        }
        if (current)
            current->lines << line;
    }
    finish();

    std::vector<QString> order;
    std::map<QString, std::pair<std::optional<QString>, QStringList>> merged;
    for (auto& section : raw) {
        auto [it, fresh] = merged.try_emplace(section.path);
        auto& [tag, bodies] = it->second;
        if (fresh) {
            order.push_back(section.path);
            tag = section.tag;
        } else if (section.tag) {
            if (!tag)
                tag = section.tag;
            else if (*tag != *section.tag)
                return std::unexpected(ToolFailure::hashline(QStringLiteral("Conflicting hashline snapshot tags for ")
                    + section.path + QStringLiteral(": #") + *tag + QStringLiteral(" and #") + *section.tag
                    + QStringLiteral(". Re-read the file and retry with one current header.")));
        }
        bodies << section.lines.join(u'\n');
    }
    HashlinePatch patch;
    for (auto const& path : order) {
        auto const& [tag, bodies] = merged[path];
        patch.sections.emplace_back(path, tag, bodies.join(u'\n'));
    }
    return patch;
}

PatchParse parsePatch(std::optional<QString> const& patch, std::optional<QString> const& path)
{
    if (!patch || trimHashlineWhite(*patch).isEmpty())
        return { std::nullopt, QStringLiteral("no patch argument") };
    auto parsed = HashlinePatch::parse(*patch, path);
    if (!parsed) {
        static QRegularExpression const label(QStringLiteral("^(Bad state:|HashlineFormatException:)%1*").arg(space));
        QString text = parsed.error().text();
        auto match = label.match(text);
        if (match.hasMatch())
            text.remove(0, match.capturedLength());
        return { std::nullopt, text };
    }
    if (parsed->sections.empty())
        return { std::nullopt, QStringLiteral("no [path#TAG] section header found") };
    return { std::move(*parsed), QString() };
}

} // namespace tessarin::agent_harness

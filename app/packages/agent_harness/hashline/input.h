#pragma once

// The outer layer of a hashline patch: the text cut into file sections at their headers
// "[PATH#TAG]", envelope lines and leading noise tolerated, sections of one path merged.

#include "app/packages/agent_harness/hashline/parser.h"

#include <memory>

namespace tessarin::agent_harness {

class HashlinePatchSection {
public:
    HashlinePatchSection(QString path, std::optional<QString> tag, QString body);

    QString const& path() const { return m_path; }
    std::optional<QString> const& tag() const { return m_tag; }
    QString const& body() const { return m_body; }
    // The body parsed on first use and kept, so its failure surfaces where it is first needed.
    std::expected<HashlineParseResult, ToolFailure> const& parse() const;
    HashlinePatchSection withPath(QString path) const;

    // True when an edit deletes a line or inserts before or after one.
    bool hasAnchorScopedEdit() const;
    // The distinct anchor lines of those edits, ascending.
    std::vector<qint64> collectAnchorLines() const;

private:
    QString m_path;
    std::optional<QString> m_tag;
    QString m_body;
    std::shared_ptr<std::optional<std::expected<HashlineParseResult, ToolFailure>>> m_parsed;
};

struct HashlinePatch {
    std::vector<HashlinePatchSection> sections;

    // Sections in the order their paths first occur. Hunk bodies are not parsed here.
    static std::expected<HashlinePatch, ToolFailure> parse(
        QString const& text, std::optional<QString> const& fallbackPath = std::nullopt);
};

// The edit tool's entry: a patch, or the error text to report (without its label).
struct PatchParse {
    std::optional<HashlinePatch> patch;
    QString error;
};
PatchParse parsePatch(std::optional<QString> const& patch, std::optional<QString> const& path);

} // namespace tessarin::agent_harness

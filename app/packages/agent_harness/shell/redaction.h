#pragma once

// Masking of literal vendor-shaped credentials in shell commands: code-hosting tokens, cloud
// key ids, model-provider keys, web tokens, chat-workspace tokens and the like become
// "[REDACTED:<label>]" markers before the command runs. Only text of one of the fixed shapes
// is touched. The run engine scrubs its log lines with the same function.

#include "app/packages/agent_harness/conversation.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace tessarin::agent_harness {

enum class RedactionLayer { vendor };
QString redactionLayerName(RedactionLayer layer);

struct RedactionMatch {
    qsizetype start = 0;
    qsizetype end = 0;
    RedactionLayer layer = RedactionLayer::vendor;
    QString label;

    qsizetype length() const { return end - start; }
    // Touching ranges do not overlap.
    bool overlaps(RedactionMatch const& other) const { return start < other.end && other.start < end; }
    // "RedactionMatch(start..end, layer, label)".
    QString text() const;
    bool operator==(RedactionMatch const&) const = default;
};

// The redaction settings. Only the vendor switch of the default is consulted here.
struct RedactionConfig {
    bool enabled = true;
    bool blockMode = false;
    QMap<RedactionLayer, bool> layers;
    std::vector<QRegularExpression> allowlist;
    double minEntropy = 4.5;
    qint64 minLength = 32;
    QSet<QString> toolAllow;
    QSet<QString> toolDeny;

    bool isLayerEnabled(RedactionLayer layer) const { return layers.value(layer, true); }
    Json toJson() const;
    bool operator==(RedactionConfig const& other) const;
};
std::size_t qHash(RedactionConfig const& config, std::size_t seed = 0);

struct BashCommandShapeChange {
    QString label;
};

struct BashCommandRewrite {
    QString command;
    std::vector<BashCommandShapeChange> changes;

    // What the bash tool tells the model about the rewrite.
    QString notice() const;
};

// "[REDACTED:" + the label with each run of white space as one "-" + "]".
QString redactionMarker(QString const& label);
// Whether the text holds any of the thirteen prefixes a shape can begin with.
bool quickScreen(QStringView text);
// The shapes found, in table order and then by position; a match overlapping an earlier
// one is left out.
std::vector<RedactionMatch> layerVendor(QString const& text);
// The command with every shape replaced by its marker; none when nothing was replaced.
std::optional<BashCommandRewrite> redactBashCommandSecretShapes(QString const& command);

} // namespace tessarin::agent_harness

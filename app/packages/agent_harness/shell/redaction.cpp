#include "app/packages/agent_harness/shell/redaction.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>

namespace tessarin::agent_harness {

namespace {

    struct VendorPattern {
        QString label;
        QRegularExpression shape;
    };

    // The vendors' published token formats; the earlier row wins where two claim the same
    // characters. Compiled once for the life of the process.
    std::vector<VendorPattern> const& patterns()
    {
        static std::vector<VendorPattern> const table = [] {
            auto row = [](char const* label, char const* pattern) {
                QRegularExpression shape(QString::fromLatin1(pattern));
                shape.optimize();
                return VendorPattern { QString::fromLatin1(label), shape };
            };
            return std::vector<VendorPattern> {
                row("GitHub Token", R"(\bgh[pousr]_[A-Za-z0-9]{36}\b)"),
                row("GitHub Token", R"(\bgithub_pat_[A-Za-z0-9_]{40,}\b)"),
                row("AWS Access Key", R"(\bAKIA[A-Z0-9]{16}\b)"),
                row("OpenAI Key", R"(\bsk-[A-Za-z0-9]{20,}\b)"),
                row("JWT", R"(\beyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]*\b)"),
                row("GitLab Token", R"(\bglpat-[A-Za-z0-9_-]{20,}\b)"),
                row("Slack Token", R"(\bxox[baprs]-[A-Za-z0-9-]{10,}\b)"),
                row("Google API Key", R"(\bAIza[A-Za-z0-9_-]{35}\b)"),
                row("npm Token", R"(\bnpm_[A-Za-z0-9]{36}\b)"),
            };
        }();
        return table;
    }

    std::array<QStringView, 13> constexpr screenPrefixes { u"ghp_", u"gho_", u"ghu_", u"ghs_", u"ghr_", u"github_pat_",
        u"AKIA", u"sk-", u"eyJ", u"glpat-", u"xox", u"AIza", u"npm_" };

} // namespace

QString redactionLayerName(RedactionLayer) { return QStringLiteral("vendor"); }

QString RedactionMatch::text() const
{
    return QStringLiteral("RedactionMatch(%1..%2, %3, %4)").arg(start).arg(end).arg(redactionLayerName(layer), label);
}

Json RedactionConfig::toJson() const
{
    Json layerMap = Json::object();
    for (auto it = layers.begin(); it != layers.end(); ++it)
        layerMap[redactionLayerName(it.key()).toStdString()] = it.value();
    Json allow = Json::array();
    for (QRegularExpression const& pattern : allowlist)
        allow.push_back(pattern.pattern().toStdString());
    auto names = [](QSet<QString> const& set) {
        QStringList sorted(set.begin(), set.end());
        sorted.sort();
        Json list = Json::array();
        for (QString const& name : sorted)
            list.push_back(name.toStdString());
        return list;
    };
    Json out = Json::object();
    out["enabled"] = enabled;
    out["blockMode"] = blockMode;
    out["layers"] = layerMap;
    out["allowlist"] = allow;
    out["minEntropy"] = minEntropy;
    out["minLength"] = minLength;
    out["toolAllow"] = names(toolAllow);
    out["toolDeny"] = names(toolDeny);
    return out;
}

bool RedactionConfig::operator==(RedactionConfig const& other) const
{
    if (enabled != other.enabled || blockMode != other.blockMode || minEntropy != other.minEntropy
        || minLength != other.minLength || toolAllow != other.toolAllow || toolDeny != other.toolDeny
        || allowlist.size() != other.allowlist.size())
        return false;
    for (std::size_t i = 0; i < allowlist.size(); ++i) {
        if (allowlist[i].pattern() != other.allowlist[i].pattern())
            return false;
    }
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        if (!other.layers.contains(it.key()) || other.layers.value(it.key()) != it.value())
            return false;
    }
    return true;
}

std::size_t qHash(RedactionConfig const& config, std::size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, config.enabled);
    seed = combine(seed, config.blockMode);
    seed = combine(seed, config.minEntropy);
    seed = combine(seed, config.minLength);
    std::size_t allow = 0;
    for (QRegularExpression const& pattern : config.allowlist)
        allow = combine(allow, pattern.pattern());
    seed = combine(seed, allow);
    std::size_t layers = 0;
    for (auto it = config.layers.begin(); it != config.layers.end(); ++it)
        layers = combine(combine(layers, int(it.key())), it.value());
    seed = combine(seed, layers);
    seed = combine(seed, qHashRangeCommutative(config.toolAllow.begin(), config.toolAllow.end()));
    return combine(seed, qHashRangeCommutative(config.toolDeny.begin(), config.toolDeny.end()));
}

QString BashCommandRewrite::notice() const
{
    QStringList labels;
    for (BashCommandShapeChange const& change : changes)
        labels << change.label;
    qsizetype const n = qsizetype(changes.size());
    return QStringLiteral("[bash interceptor rewrote ") + QString::number(n) + QStringLiteral(" secret-shaped value")
        + (n == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" in the command (")
        + labels.join(QStringLiteral(", "))
        + QStringLiteral(") — the executed command carries the [REDACTED:…] markers; agent-authored text that is not a "
                         "recognized secret shape is never rewritten. Pass the value as an env var ($NAME) instead of "
                         "literal text, or register it with request_secret to have it passed verbatim.]");
}

QString redactionMarker(QString const& label)
{
    static QRegularExpression const spaces(QStringLiteral("\\s+"));
    return QStringLiteral("[REDACTED:") + QString(label).replace(spaces, QStringLiteral("-")) + u']';
}

bool quickScreen(QStringView text)
{
    return std::any_of(
        screenPrefixes.begin(), screenPrefixes.end(), [text](QStringView prefix) { return text.contains(prefix); });
}

std::vector<RedactionMatch> layerVendor(QString const& text)
{
    if (text.isEmpty() || !quickScreen(text))
        return {};
    std::vector<RedactionMatch> taken;
    for (VendorPattern const& pattern : patterns()) {
        auto it = pattern.shape.globalMatch(text);
        while (it.hasNext()) {
            QRegularExpressionMatch const match = it.next();
            RedactionMatch const found { match.capturedStart(), match.capturedEnd(), RedactionLayer::vendor,
                pattern.label };
            bool const clash = std::any_of(
                taken.begin(), taken.end(), [&found](RedactionMatch const& other) { return found.overlaps(other); });
            if (!clash)
                taken.push_back(found);
        }
    }
    return taken;
}

std::optional<BashCommandRewrite> redactBashCommandSecretShapes(QString const& command)
{
    if (command.trimmed().isEmpty())
        return std::nullopt;
    if (!RedactionConfig {}.isLayerEnabled(RedactionLayer::vendor))
        return std::nullopt;
    std::vector<RedactionMatch> matches = layerVendor(command);
    if (matches.empty())
        return std::nullopt;
    std::sort(matches.begin(), matches.end(),
        [](RedactionMatch const& a, RedactionMatch const& b) { return a.start < b.start; });
    BashCommandRewrite rewrite;
    qsizetype at = 0;
    for (RedactionMatch const& match : matches) {
        rewrite.command += QStringView(command).sliced(at, match.start - at);
        rewrite.command += redactionMarker(match.label);
        rewrite.changes.push_back({ match.label });
        at = match.end;
    }
    rewrite.command += QStringView(command).sliced(at);
    return rewrite;
}

} // namespace tessarin::agent_harness

#include "app/packages/deep_research/report_text.h"

#include "app/packages/deep_research/ecma_regex.h"
#include "app/packages/deep_research/errors.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tessarin::deep_research {

namespace {

    using Json = nlohmann::ordered_json;
    constexpr auto kMultiLine = QRegularExpression::MultilineOption;
    constexpr auto kCaseless = QRegularExpression::CaseInsensitiveOption;
    constexpr auto kDotAll = QRegularExpression::DotMatchesEverythingOption;

    // A repair answer is one small object; deeper nesting is not a patch.
    constexpr int kMaxPatchJsonDepth = 16;
    constexpr int kMaxPatches = 8;
    constexpr int kMaxExpectedCount = 100;
    constexpr qsizetype kTitleLimit = 180;
    constexpr qsizetype kTitleCut = 177;
    constexpr qsizetype kSimilarityCheckLength = 1000;
    constexpr double kMinimumSimilarity = 0.9;
    constexpr qsizetype kMinimumGrowthAllowance = 2048;

    [[noreturn]] void fail(QString const& message) { throw DeepResearchException(message); }

    QString const kSeparator = QString(QChar(0xFF5C));

    QString stripPunctuationRuns(QString const& text)
    {
        static QRegularExpression const re = ecmaRegex(QStringLiteral("^[\\s.!?。！？]+|[\\s.!?。！？]+$"));
        return QString(text).replace(re, QString());
    }

    // The text form of a patch value: strings as they are, anything else as its JSON.
    QString textForm(Json const& value)
    {
        if (value.is_string())
            return QString::fromStdString(value.get<std::string>());
        return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }

    int expectedCountOf(Json const& patch)
    {
        if (!patch.contains("expected_count"))
            return 1;
        bool ok = false;
        qlonglong const value = textForm(patch["expected_count"]).toLongLong(&ok);
        if (!ok)
            return 1;
        // Out-of-range values only need to fail the range check, so clamp them into int.
        return static_cast<int>(std::clamp<qlonglong>(value, -1, kMaxExpectedCount + 1));
    }

    Json parsePatchJson(QString const& text)
    {
        Json::parser_callback_t const depthLimit = [](int depth, Json::parse_event_t, Json&) {
            if (depth > kMaxPatchJsonDepth)
                fail(QStringLiteral("repair patch is not valid JSON: nesting deeper than %1 levels")
                         .arg(kMaxPatchJsonDepth));
            return true;
        };
        try {
            return Json::parse(text.toStdString(), depthLimit);
        } catch (Json::exception const& e) {
            fail(QStringLiteral("repair patch is not valid JSON: ") + QString::fromUtf8(e.what()));
        }
    }

    struct ExactPatch {
        QString id;
        QString oldText;
        QString newText;
        int count = 1;
    };

} // namespace

QRegularExpression const& sectionHeadingRe()
{
    static QRegularExpression const re
        = ecmaRegex(QStringLiteral("^##\\s+(S\\d+)\\s*[｜|:]\\s*(.*?)\\s*$"), kMultiLine);
    return re;
}

QRegularExpression const& subsectionHeadingRe()
{
    static QRegularExpression const re
        = ecmaRegex(QStringLiteral("^###\\s+(S\\d+\\.\\d+)\\s*[｜|:]\\s*(.*?)\\s*$"), kMultiLine);
    return re;
}

QRegularExpression const& sectionOutputRe()
{
    static QRegularExpression const re
        = ecmaRegex(QStringLiteral("<!--\\s*SECTION\\s*-->(.*?)<!--\\s*END SECTION\\s*-->"), kCaseless | kDotAll);
    return re;
}

QRegularExpression const& patchOutputRe()
{
    static QRegularExpression const re
        = ecmaRegex(QStringLiteral("<!--\\s*PATCHES\\s*-->(.*?)<!--\\s*END\\s+PATCHES\\s*-->"), kCaseless | kDotAll);
    return re;
}

QRegularExpression const& editPlanRe()
{
    static QRegularExpression const re = ecmaRegex(
        QStringLiteral("<!--\\s*EDIT_PLAN\\s*-->(.*?)<!--\\s*END[\\s_]EDIT_PLAN\\s*-->"), kCaseless | kDotAll);
    return re;
}

QString reportTitle(QString const& question)
{
    static QRegularExpression const spaceRun = ecmaRegex(QStringLiteral("\\s+"));
    static QRegularExpression const sentenceBreak = ecmaRegex(QStringLiteral("(?<=[.!?。！？])\\s+"));
    static QRegularExpression const opening = ecmaRegex(
        QStringLiteral("^(?:please\\s+)?(?:help\\s+me\\s+)?(?:investigate|research|analy[sz]e)\\s+"), kCaseless);

    QString const collapsed = QString(question).replace(spaceRun, QStringLiteral(" ")).trimmed();
    QStringList const sentences = collapsed.split(sentenceBreak);
    QString title;
    for (QString const& sentence : sentences) {
        auto const match = opening.match(sentence);
        if (match.hasMatch()) {
            title = stripPunctuationRuns(sentence.mid(match.capturedLength()));
            break;
        }
    }
    if (title.isEmpty() && !sentences.isEmpty())
        title = stripPunctuationRuns(sentences.first());
    if (!title.isEmpty())
        title = QString(title[0]).toUpper() + title.mid(1);
    if (title.size() > kTitleLimit) {
        QString cut = title.left(kTitleCut);
        while (!cut.isEmpty() && cut.back().isSpace())
            cut.chop(1);
        title = cut + QStringLiteral("...");
    }
    return title.isEmpty() ? QStringLiteral("Deep Research Report") : title;
}

QString assembleReport(
    QString const& question, QList<SectionSpec> const& sections, QHash<QString, QString> const& texts, bool stripIds)
{
    QStringList lines { QStringLiteral("# ") + reportTitle(question), QString() };
    QString currentParent;
    for (SectionSpec const& spec : sections) {
        if (spec.level == 3 && spec.parentId != currentParent) {
            lines << (stripIds ? QStringLiteral("## ") + spec.parentTitle
                               : QStringLiteral("## ") + spec.parentId + kSeparator + spec.parentTitle)
                  << QString();
            currentParent = spec.parentId;
        }
        QString text = texts.value(spec.id).trimmed();
        if (stripIds) {
            QString const hashes(spec.level, u'#');
            QRegularExpression const idOpening = ecmaRegex(
                u'^' + hashes + QStringLiteral("\\s+") + escapeRegExp(spec.id) + QStringLiteral("\\s*[｜|:]\\s*"),
                kMultiLine);
            auto const match = idOpening.match(text);
            if (match.hasMatch())
                text.replace(match.capturedStart(), match.capturedLength(), hashes + u' ');
        }
        lines << text << QString();
    }
    QString report = lines.join(u'\n');
    while (!report.isEmpty() && report.back().isSpace())
        report.chop(1);
    return report + u'\n';
}

QString parseSectionOutput(QString const& output, SectionSpec const& spec, bool allowUnwrapped)
{
    QString content;
    auto const envelope = sectionOutputRe().match(output);
    if (envelope.hasMatch())
        content = envelope.captured(1);
    else if (allowUnwrapped)
        content = output;
    else
        fail(spec.id + QStringLiteral(" output is missing SECTION markers"));
    content = content.trimmed() + u'\n';

    QString const hashes(spec.level, u'#');
    QRegularExpression const headingRe
        = ecmaRegex(u'^' + escapeRegExp(hashes) + QStringLiteral("\\s+(.+?)\\s*$"), kMultiLine);
    auto const headings = allMatches(headingRe, content);
    QString const level = QString::number(spec.level);
    if (headings.size() != 1)
        fail(spec.id + QStringLiteral(" output must contain exactly its H") + level);

    QString const heading = headings.first().captured(1).trimmed();
    QRegularExpression const idOpening = ecmaRegex(u'^' + escapeRegExp(spec.id) + QStringLiteral("\\s*[｜|:]\\s*"));
    auto const opening = idOpening.match(heading);
    if (!opening.hasMatch())
        fail(spec.id + QStringLiteral(" output must contain exactly its assigned H") + level);
    if (heading.mid(opening.capturedLength()).trimmed() != spec.title)
        fail(spec.id + QStringLiteral(" changed its assigned title"));
    return content;
}

QList<SectionSpec> subsectionBlocks(QString const& markdown)
{
    auto const h2s = allMatches(sectionHeadingRe(), markdown);
    auto const h3s = allMatches(subsectionHeadingRe(), markdown);
    QList<SectionSpec> blocks;
    for (qsizetype i = 0; i < h3s.size(); ++i) {
        auto const& h3 = h3s[i];
        QString const id = h3.captured(1);
        QString const parentId = id.section(u'.', 0, 0);
        qsizetype const start = h3.capturedStart();
        QRegularExpressionMatch const* parent = nullptr;
        for (auto const& h2 : h2s) {
            if (h2.capturedStart() >= start)
                break;
            parent = &h2;
        }
        if (!parent || parent->captured(1) != parentId)
            continue;
        qsizetype end = i + 1 < h3s.size() ? h3s[i + 1].capturedStart() : markdown.size();
        for (auto const& h2 : h2s) {
            if (h2.capturedStart() > start && h2.capturedStart() < end) {
                end = h2.capturedStart();
                break;
            }
        }
        blocks.append(SectionSpec {
            .id = id,
            .title = h3.captured(2).trimmed(),
            .block = markdown.mid(start, end - start).trimmed() + u'\n',
            .parentId = parentId,
            .parentTitle = parent->captured(2).trimmed(),
            .level = 3,
        });
    }
    return blocks;
}

int countOccurrences(QString const& text, QString const& needle)
{
    if (needle.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + needle.size()))
        ++count;
    return count;
}

QString replaceCount(QString const& text, QString const& oldText, QString const& newText, int count)
{
    if (oldText.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    for (int done = 0; done < count; ++done) {
        qsizetype const at = text.indexOf(oldText, from);
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += newText;
        from = at + oldText.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

QString applyExactPatches(QString const& artifact, QString const& answer)
{
    auto const envelope = patchOutputRe().match(answer);
    if (!envelope.hasMatch())
        fail(QStringLiteral("repair output is missing PATCHES markers"));
    Json const root = parsePatchJson(envelope.captured(1).trimmed());
    if (!root.is_object())
        fail(QStringLiteral("repair patch must be a JSON object"));
    auto const list = root.find("patches");
    if (list == root.end() || !list->is_array() || list->empty() || list->size() > kMaxPatches)
        fail(QStringLiteral("repair patch must contain 1..8 patches"));

    QList<ExactPatch> patches;
    for (std::size_t n = 0; n < list->size(); ++n) {
        Json const& item = (*list)[n];
        QString const number = QString::number(n + 1);
        if (!item.is_object())
            fail(QStringLiteral("patch ") + number + QStringLiteral(" is not an object"));
        ExactPatch patch {
            .id = item.contains("id") ? textForm(item["id"]) : QStringLiteral("P") + number,
            .oldText = item.contains("old") ? textForm(item["old"]) : QString(),
            .newText = item.contains("new") ? textForm(item["new"]) : QString(),
            .count = expectedCountOf(item),
        };
        if (patch.oldText.isEmpty() || patch.oldText == patch.newText)
            fail(patch.id + QStringLiteral(" must make one non-empty exact replacement"));
        if (std::any_of(
                patches.cbegin(), patches.cend(), [&](ExactPatch const& p) { return p.oldText == patch.oldText; }))
            fail(patch.id + QStringLiteral(" duplicates an earlier anchor"));
        if (patch.count < 1 || patch.count > kMaxExpectedCount)
            fail(patch.id + QStringLiteral(" expected_count must be between 1 and 100"));
        if (countOccurrences(artifact, patch.oldText) != patch.count)
            fail(patch.id + QStringLiteral(" anchor count does not match expected_count=")
                + QString::number(patch.count));
        patches.append(std::move(patch));
    }

    QString result = artifact;
    for (ExactPatch const& patch : patches) {
        if (countOccurrences(result, patch.oldText) != patch.count)
            fail(patch.id + QStringLiteral(" anchor changed before application"));
        result = replaceCount(result, patch.oldText, patch.newText, patch.count);
    }
    if (result == artifact)
        fail(QStringLiteral("repair patch made no change"));
    if (result.size() - artifact.size() > std::max(artifact.size() / 5, kMinimumGrowthAllowance))
        fail(QStringLiteral("repair patch expands the artifact beyond the sparse-repair limit"));
    if (artifact.size() >= kSimilarityCheckLength && similarityRatio(artifact, result) < kMinimumSimilarity)
        fail(QStringLiteral("repair patch changes too much content for a sparse transaction"));
    return result;
}

double similarityRatio(QString const& a, QString const& b)
{
    if (a == b)
        return 1.0;
    if (a.isEmpty() || b.isEmpty())
        return 0.0;
    QList<QStringView> const linesA = QStringView(a).split(u'\n');
    QList<QStringView> const linesB = QStringView(b).split(u'\n');
    QHash<QStringView, int> remaining;
    remaining.reserve(linesA.size());
    for (QStringView line : linesA)
        ++remaining[line];
    qsizetype matches = 0;
    for (QStringView line : linesB) {
        auto it = remaining.find(line);
        if (it != remaining.end() && it.value() > 0) {
            --it.value();
            ++matches;
        }
    }
    double const lineScore = 2.0 * static_cast<double>(matches)
        / static_cast<double>(std::max<qsizetype>(1, linesA.size() + linesB.size()));
    double const lengthScore
        = static_cast<double>(std::min(a.size(), b.size())) / static_cast<double>(std::max(a.size(), b.size()));
    return (lineScore + lengthScore) / 2.0;
}

QString escapeRegExp(QString const& text)
{
    static QString const special = QStringLiteral("\\^$.*+?()[]{}|");
    QString out;
    out.reserve(text.size() * 2);
    for (QChar const c : text) {
        // Surrogate halves are never special, so copying unit by unit keeps pairs whole.
        if (special.contains(c))
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace tessarin::deep_research

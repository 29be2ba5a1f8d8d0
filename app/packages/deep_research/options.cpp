#include "app/packages/deep_research/options.h"

#include "app/platform/errors/errors.h"

#include <utility>

namespace tessarin::deep_research {

namespace {

    DeepResearchOptions const kQuick {
        .planningWriters = 1,
        .judgeEnabled = false,
        .judgeSearchEnabled = false,
        .criticSearchEnabled = false,
        .planningRevisionRounds = 1,
        .planningMaxToolRounds = 3,
        .researchMaxToolRounds = 4,
        .maxToolCalls = 8,
        .maxSearchCalls = 5,
        .maxFetchCalls = 4,
        .concurrency = 2,
        .maxOutputTokens = 8000,
        .terminalMaxTokens = 12000,
        .repairMaxAttempts = 1,
        .editorMode = DeepResearchEditorMode::off,
        .editorRevisionRounds = 1,
        .maxSections = 8,
    };

    DeepResearchOptions const kStandard {};

    DeepResearchOptions const kThorough {
        .planningWriters = 3,
        .judgeEnabled = true,
        .judgeSearchEnabled = true,
        .criticSearchEnabled = true,
        .planningRevisionRounds = 2,
        .planningMaxToolRounds = 8,
        .researchMaxToolRounds = 10,
        .maxToolCalls = 16,
        .maxSearchCalls = 10,
        .maxFetchCalls = 8,
        .concurrency = 3,
        .maxOutputTokens = 16000,
        .terminalMaxTokens = 24000,
        .repairMaxAttempts = 3,
        .editorMode = DeepResearchEditorMode::losslessPatch,
        .editorRevisionRounds = 2,
        .maxSections = 16,
    };

    [[noreturn]] void invalid(QString const& option, QString const& rule, int value)
    {
        throw errors::ArgumentError(option + QStringLiteral(" ") + rule + QStringLiteral(" (got ")
            + QString::number(value) + QStringLiteral(")"));
    }

    [[noreturn]] void invalid(QString const& rule) { throw errors::ArgumentError(rule); }

} // namespace

void DeepResearchOptions::validate() const
{
    if (planningWriters < 1 || planningWriters > 3)
        invalid(QStringLiteral("planningWriters"), QStringLiteral("must be between 1 and 3"), planningWriters);
    if (judgeEnabled && planningWriters < 2)
        invalid(QStringLiteral("judge requires at least two planning writers"));
    if (!judgeEnabled && planningWriters >= 2)
        invalid(QStringLiteral("disable the judge only when there is one planning writer"));
    if (planningRevisionRounds != 1 && planningRevisionRounds != 2)
        invalid(QStringLiteral("planningRevisionRounds"), QStringLiteral("must be 1 or 2"), planningRevisionRounds);
    if (editorRevisionRounds != 1 && editorRevisionRounds != 2)
        invalid(QStringLiteral("editorRevisionRounds"), QStringLiteral("must be 1 or 2"), editorRevisionRounds);
    std::pair<char const*, int> const positives[] = {
        { "planningMaxToolRounds", planningMaxToolRounds },
        { "researchMaxToolRounds", researchMaxToolRounds },
        { "maxToolCalls", maxToolCalls },
        { "maxSearchCalls", maxSearchCalls },
        { "maxFetchCalls", maxFetchCalls },
        { "concurrency", concurrency },
        { "maxOutputTokens", maxOutputTokens },
        { "terminalMaxTokens", terminalMaxTokens },
        { "repairMaxAttempts", repairMaxAttempts },
        { "maxSections", maxSections },
    };
    for (auto const& [name, value] : positives) {
        if (value < 1)
            invalid(QString::fromLatin1(name), QStringLiteral("must be positive"), value);
    }
}

DeepResearchOptions DeepResearchOptions::forProfile(DeepResearchProfile profile, std::optional<int> concurrency,
    std::optional<int> maxOutputTokens, std::optional<int> terminalMaxTokens)
{
    DeepResearchOptions const& base = profile == DeepResearchProfile::thorough ? kThorough
        : profile == DeepResearchProfile::standard                             ? kStandard
                                                                               : kQuick;
    return base.copyWith(concurrency, maxOutputTokens, terminalMaxTokens);
}

DeepResearchOptions DeepResearchOptions::copyWith(
    std::optional<int> concurrency, std::optional<int> maxOutputTokens, std::optional<int> terminalMaxTokens) const
{
    DeepResearchOptions copy = *this;
    copy.concurrency = concurrency.value_or(this->concurrency);
    copy.maxOutputTokens = maxOutputTokens.value_or(this->maxOutputTokens);
    copy.terminalMaxTokens = terminalMaxTokens.value_or(this->terminalMaxTokens);
    return copy;
}

QString profileName(DeepResearchProfile profile)
{
    switch (profile) {
    case DeepResearchProfile::quick:
        return QStringLiteral("quick");
    case DeepResearchProfile::standard:
        return QStringLiteral("standard");
    case DeepResearchProfile::thorough:
        return QStringLiteral("thorough");
    }
    return QStringLiteral("quick");
}

std::optional<DeepResearchProfile> profileFromName(QString const& name)
{
    for (auto profile : { DeepResearchProfile::quick, DeepResearchProfile::standard, DeepResearchProfile::thorough }) {
        if (profileName(profile) == name)
            return profile;
    }
    return std::nullopt;
}

QString editorModeName(DeepResearchEditorMode mode)
{
    return mode == DeepResearchEditorMode::off ? QStringLiteral("off") : QStringLiteral("losslessPatch");
}

} // namespace tessarin::deep_research

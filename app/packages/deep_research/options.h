#pragma once

// The settings of one deep research run, its three profiles and their validation.

#include <QString>

#include <optional>

namespace tessarin::deep_research {

enum class DeepResearchProfile { quick, standard, thorough };
enum class DeepResearchEditorMode { off, losslessPatch };

struct DeepResearchOptions {
    int planningWriters = 2;
    bool judgeEnabled = true;
    bool judgeSearchEnabled = false;
    bool criticSearchEnabled = false;
    int planningRevisionRounds = 1;
    int planningMaxToolRounds = 4;
    int researchMaxToolRounds = 6;
    int maxToolCalls = 12;
    int maxSearchCalls = 8;
    int maxFetchCalls = 6;
    int concurrency = 2;
    int maxOutputTokens = 12000;
    int terminalMaxTokens = 16000;
    int repairMaxAttempts = 2;
    DeepResearchEditorMode editorMode = DeepResearchEditorMode::losslessPatch;
    int editorRevisionRounds = 1;
    int maxSections = 12;

    // Throws errors::ArgumentError at the first failing rule, naming option, rule and value.
    void validate() const;
    static DeepResearchOptions forProfile(DeepResearchProfile profile, std::optional<int> concurrency = std::nullopt,
        std::optional<int> maxOutputTokens = std::nullopt, std::optional<int> terminalMaxTokens = std::nullopt);
    DeepResearchOptions copyWith(std::optional<int> concurrency = std::nullopt,
        std::optional<int> maxOutputTokens = std::nullopt, std::optional<int> terminalMaxTokens = std::nullopt) const;

    bool operator==(DeepResearchOptions const&) const = default;
};

QString profileName(DeepResearchProfile profile);
std::optional<DeepResearchProfile> profileFromName(QString const& name);
QString editorModeName(DeepResearchEditorMode mode);

} // namespace tessarin::deep_research

#pragma once

// Two keys and their catalogs, as the dialog's tests and screenshots use them: an OpenAI key
// whose live list has a free and two paid models, and an OpenRouter subscription key whose
// last refresh failed over a cached list.

#include "app/features/models/widgets/model_dialog_state.h"

#include <QStringList>

namespace tessarin::models::testing {

inline ModelOption priced(QString id, std::optional<double> prompt, std::optional<double> completion)
{
    ModelOption option = ModelOption::plain(std::move(id));
    option.promptPrice = prompt;
    option.completionPrice = completion;
    option.isFree = option.isFree || (prompt == 0.0 && completion == 0.0);
    return option;
}

inline ByokKeyEntry entry(
    QString id, QString provider, QString label, QString baseUrl, ByokAuthMethod method = ByokAuthMethod::apiKey)
{
    ByokKeyEntry e;
    e.id = std::move(id);
    e.provider = std::move(provider);
    e.label = std::move(label);
    e.baseUrl = std::move(baseUrl);
    e.authMethod = method;
    e.hasKey = true;
    return e;
}

struct DialogCalls {
    QStringList selects; // "entry|model"
    QStringList refreshes; // "a,b force|stale"
    int manageKeys = 0;
    std::optional<QString> failWith;
};

inline ModelDialogInputs twoKeys(std::shared_ptr<DialogCalls> calls)
{
    ModelDialogInputs inputs;
    inputs.entries = {
        entry("k1", "openai", "Work", "https://api.openai.com/v1"),
        entry("k2", "openrouter", "Home", "https://openrouter.ai/api/v1", ByokAuthMethod::subscriptionKey),
    };
    inputs.currentEntryId = QStringLiteral("k1");
    inputs.selectedModelByEntry = { { "k1", "gpt-retired" }, { "k2", "openai/gpt-5" } };
    ModelCatalogEntryState work;
    work.baseUrl = inputs.entries[0].baseUrl;
    work.live = true;
    work.options = { priced("gpt-free:free", std::nullopt, std::nullopt), priced("gpt-5", 1.25, 10),
        priced("gpt-5-mini", 0.25, 2) };
    work.options[1].contextWindow = 400000;
    work.options[1].inputModalities = QStringList { "text", "image" };
    ModelCatalogEntryState home;
    home.baseUrl = inputs.entries[1].baseUrl;
    home.live = true;
    home.error = QStringLiteral("Invalid API key (401)");
    home.options = { priced("openai/gpt-5", 1.25, 10), priced("meta/llama-free:free", 0, 0) };
    inputs.catalogStates = { { "k1", work }, { "k2", home } };
    inputs.title = QStringLiteral("Select model");
    inputs.onRefresh = [calls](std::vector<ByokKeyEntry> entries, RefreshMode mode) {
        QStringList ids;
        for (auto const& e : entries)
            ids << e.id;
        calls->refreshes << ids.join(',') + (mode == RefreshMode::Force ? " force" : " stale");
    };
    inputs.onSelect = [calls](ByokKeyEntry e, QString model) -> QCoro::Task<> {
        calls->selects << e.id + '|' + model;
        if (calls->failWith)
            throw std::runtime_error(calls->failWith->toStdString());
        co_return;
    };
    inputs.onManageKeys = [calls] { ++calls->manageKeys; };
    return inputs;
}

} // namespace tessarin::models::testing

#pragma once

// The model choices kept per key entry in the preferences: the chosen model per entry, the
// chosen reasoning variant and the learned input modalities per entry and model (under the
// pair key "<entry id>|<model id>"). Reading never fails: malformed or wrongly typed values
// read as empty. Each change replaces the state first and then writes the whole map; a
// failed write keeps the choice for this run.

#include "app/features/models/byok_entry.h"
#include "app/platform/state/state.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tessarin::prefs {
class PreferencesStore;
}

namespace tessarin::models {

using ChosenModelMap = QMap<QString, QString>;
using ChosenVariantMap = QMap<QString, QString>;
using ModelInputMap = QMap<QString, QStringList>;

struct ChatModelPreferenceKeys {
    static constexpr char const* models = "ai_chat_models_v1";
    static constexpr char const* variants = "ai_chat_variants_v1";
    static constexpr char const* inputs = "ai_chat_model_inputs_v1";
};

// The model chosen per key entry.
class ChatModel : public state::AsyncNotifier<ChosenModelMap> {
public:
    QCoro::Task<ChosenModelMap> build() override;

    static ChosenModelMap readMap(std::optional<QString> const& text);
    // The model to call for the entry; the entry's own fallbacks while nothing is loaded.
    QString selectedFor(ByokKeyEntry const& entry) const;
    QCoro::Task<> setModel(QString entryId, QString modelId);
    static QString stripVendorPrefix(QString const& modelId, ByokKeyEntry const& entry);

private:
    std::shared_ptr<prefs::PreferencesStore> m_preferences;
};

// The model id to use for the entry: the stored choice, else the entry's model, the preset's
// default or the provider's first built-in model.
QString resolveSelectedModelId(ByokKeyEntry const& entry, ChosenModelMap const& map);

// The reasoning variant chosen per key entry and model.
class ChatModelVariants : public state::Notifier<ChosenVariantMap> {
public:
    ChosenVariantMap build() override;

    static ChosenVariantMap readMap(std::optional<QString> const& text);
    QCoro::Task<> setVariant(QString entryId, QString modelId, std::optional<QString> variantId);

private:
    std::shared_ptr<prefs::PreferencesStore> m_preferences;
};

// The input modalities learned per key entry and model when the user picked it.
class ChatModelInputs : public state::Notifier<ModelInputMap> {
public:
    ModelInputMap build() override;

    static ModelInputMap readMap(std::optional<QString> const& text);
    static QString keyFor(QString const& entryId, QString const& modelId);
    QCoro::Task<> record(QString entryId, QString modelId, std::optional<QStringList> names);

private:
    std::shared_ptr<prefs::PreferencesStore> m_preferences;
};

extern const state::AsyncNotifierProvider<ChatModel> chatModelProvider;
extern const state::NotifierProvider<ChatModelVariants> chatModelVariantsProvider;
extern const state::NotifierProvider<ChatModelInputs> chatModelInputsProvider;

// The learned list when not empty, else a guess from the model id.
QStringList resolveModelInput(QString const& modelId, std::optional<QStringList> const& learned);
bool modelInputSeesImages(QStringList const& modalities);

// Where a cost figure of a run's usage came from.
enum class TokenCostSource { reported, estimated, none };

struct TokenCostSources {
    static QString name(TokenCostSource source);
    static TokenCostSource fromWire(values::Json const& value);
};

} // namespace tessarin::models

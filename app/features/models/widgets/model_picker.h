#pragma once

// The composer's model pill: which key and model the next run uses, with the chosen reasoning
// variant; a click refreshes the catalogs and opens the unified model dialog, or goes to the
// key settings when no key is usable. A choice activates its key and stores the model and the
// model's input modalities for it.

#include "app/features/models/chosen_models.h"
#include "app/features/models/model_variants.h"
#include "app/features/models/widgets/model_dialog_state.h"

#include <QPointer>
#include <QPushButton>

namespace tessarin::models {

class UnifiedModelDialog;

// What the pill shows, from the vault, the stored choices and the catalog cache.
struct PillView {
    std::optional<ByokKeyEntry> active;
    ModelOption option; // the selected model (only its id when no catalog lists it)
    bool live = false;
    bool loading = false;
    std::optional<ModelVariant> variant;

    QString title() const; // short name and variant label, or "Choose model"
    QString compactLabel() const; // "Model · <short name>" or "Choose model"
    QString subtitle() const;
    QString accessibleLabel() const;
};

PillView pillViewFor(std::optional<ByokVaultConfig> const& vault, ChosenModelMap const& chosen,
    ModelCatalogStates const& catalogs, ChosenVariantMap const& variants);

// The usable entries of a list, in order: a stored key, or a provider that needs none.
std::vector<ByokKeyEntry> usableEntries(std::vector<ByokKeyEntry> const& entries);

// Applies a choice of the dialog: activates the key, stores the model and what it takes in.
QCoro::Task<> applyModelChoice(QPointer<state::ProviderContainer> container, ByokKeyEntry entry, QString modelId);

class UnifiedModelPicker : public QPushButton {
    Q_OBJECT
public:
    using Navigate = std::function<void(QString route)>;

    UnifiedModelPicker(state::ProviderContainer& container, std::vector<ByokKeyEntry> entries, QString manageKeysRoute,
        bool compact, Navigate navigate, QWidget* parent = nullptr);

    void setEntries(std::vector<ByokKeyEntry> entries) { m_entries = std::move(entries); }
    PillView view() const { return m_view; }
    UnifiedModelDialog* openDialog(); // none when it went to the key settings instead

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    ModelDialogInputs dialogInputs(std::vector<ByokKeyEntry> const& usable, std::optional<QString> noted);

    state::ProviderContainer& m_container;
    std::vector<ByokKeyEntry> m_entries;
    QString m_manageKeysRoute;
    bool m_compact;
    Navigate m_navigate;
    PillView m_view;
    std::vector<state::ProviderSubscription> m_subscriptions;
};

} // namespace tessarin::models

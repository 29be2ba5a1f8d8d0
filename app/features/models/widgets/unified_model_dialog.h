#pragma once

// The unified model dialog: one dialog to choose a model across every provider key the caller
// offers, with search, filters, a provider rail (wide) or dropdown (narrow), keyboard
// navigation, a custom model id and retries of failed catalogs. A thin view over
// ModelDialogState; the caller gives it new inputs whenever the catalog cache changes.

#include "app/features/models/widgets/model_dialog_state.h"

#include <QDialog>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace tessarin::models {

class ModelListModel;
class ModelListProxy;
class ProviderIcon;

class UnifiedModelDialog : public QDialog {
    Q_OBJECT
public:
    explicit UnifiedModelDialog(ModelDialogInputs inputs, QWidget* parent = nullptr);
    ~UnifiedModelDialog() override;

    ModelDialogState& state() { return *m_state; }
    void setInputs(ModelDialogInputs inputs);
    // Whether the wide body (provider rail) is shown; the narrow one has the dropdown.
    bool isWide() const;

    // Parts reached by the probe and the tests.
    QLineEdit* searchField() const { return m_search; }
    QListView* listView() const { return m_list; }
    QLineEdit* customField() const { return m_customId; }
    QComboBox* providerDropdown() const { return m_dropdown; }
    QPushButton* useButton() const { return m_useButton; }
    QString statusText() const; // header subtitle, scope status, error line and empty state
    QList<QPushButton*> railTiles() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildModelPane();
    QWidget* buildFooter();
    void render();
    void renderRail();
    void renderChips();
    void renderErrors();
    void renderFooter();
    void applyWidth();
    void scrollToHighlight();
    void startSelect(QCoro::Task<> task);

    ModelDialogState* m_state;
    ModelListModel* m_model;
    ModelListProxy* m_proxy;

    QWidget* m_headerIconHolder = nullptr;
    ProviderIcon* m_headerIcon = nullptr;
    QWidget* m_headerAllIcon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QToolButton* m_refresh = nullptr;

    QWidget* m_rail = nullptr;
    QWidget* m_railDivider = nullptr;
    QVBoxLayout* m_railTiles = nullptr;
    QComboBox* m_dropdown = nullptr;
    QWidget* m_scopeHeader = nullptr;
    ProviderIcon* m_scopeIcon = nullptr;
    QLabel* m_scopeTitle = nullptr;
    QLabel* m_scopeStatus = nullptr;
    QLineEdit* m_search = nullptr;
    QWidget* m_chips = nullptr;
    QProgressBar* m_progress = nullptr;
    QWidget* m_errors = nullptr;
    QVBoxLayout* m_errorLines = nullptr;
    QStackedWidget* m_listStack = nullptr;
    QListView* m_list = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyMessage = nullptr;
    QPushButton* m_emptyManage = nullptr;
    QPushButton* m_emptyRefresh = nullptr;
    QPushButton* m_emptyCustom = nullptr;
    QPushButton* m_emptyClear = nullptr;

    QStackedWidget* m_footerStack = nullptr;
    QBoxLayout* m_summaryBox = nullptr;
    QBoxLayout* m_customBox = nullptr;
    QWidget* m_summaryIconHolder = nullptr;
    QLabel* m_summaryTitle = nullptr;
    QLabel* m_summarySubtitle = nullptr;
    QLabel* m_footerError = nullptr;
    QPushButton* m_customButton = nullptr;
    QPushButton* m_manageButton = nullptr;
    QComboBox* m_customEntry = nullptr;
    QLineEdit* m_customId = nullptr;
    QPushButton* m_useButton = nullptr;
    QLabel* m_customError = nullptr;
    bool m_wide = false;
    int m_loadedVersion = -1;
    QString m_filterSignature;
};

} // namespace tessarin::models

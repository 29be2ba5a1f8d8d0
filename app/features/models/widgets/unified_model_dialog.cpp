#include "app/features/models/widgets/unified_model_dialog.h"

#include "app/features/models/widgets/badges.h"
#include "app/features/models/widgets/model_list.h"
#include "app/features/models/widgets/model_texts.h"
#include "app/platform/async/fire_and_forget.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace tessarin::models {

namespace {

    QFrame* divider(Qt::Orientation orientation)
    {
        auto* line = new QFrame;
        line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
        line->setFrameShadow(QFrame::Plain);
        line->setForegroundRole(QPalette::Mid);
        return line;
    }

    QLabel* mutedLabel(QString const& text = {})
    {
        auto* label = new QLabel(text);
        label->setForegroundRole(QPalette::PlaceholderText);
        return label;
    }

    void clearLayout(QLayout* layout)
    {
        while (auto* item = layout->takeAt(0)) {
            if (auto* widget = item->widget()) {
                // Hidden at once: it is deleted only on a later turn of the event loop.
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
    }

    QColor statusColor(std::optional<ModelCatalogEntryState> const& state, QPalette const& palette)
    {
        if (state && state->error)
            return QColor(0xd93025);
        if (state && state->live)
            return isDarkPalette(palette) ? QColor(0x6fdc8c) : QColor(0x1e8e3e);
        return palette.color(QPalette::PlaceholderText);
    }

    QString statusTooltip(ModelCatalogEntryState const& state)
    {
        if (state.loading)
            return QStringLiteral("Refreshing…");
        if (state.error)
            return QStringLiteral("Catalog unavailable");
        if (state.live)
            return QStringLiteral("Live catalog");
        return QStringLiteral("Preset list");
    }

    QString elided(QLabel const* label, QString const& text, int width)
    {
        return label->fontMetrics().elidedText(text, Qt::ElideRight, std::max(20, width));
    }

} // namespace

UnifiedModelDialog::UnifiedModelDialog(ModelDialogInputs inputs, QWidget* parent)
    : QDialog(parent)
    , m_state(new ModelDialogState(std::move(inputs), this))
{
    setModal(true);
    setWindowTitle(m_state->inputs().title);
    m_model = new ModelListModel(*m_state, this);
    m_proxy = new ModelListProxy(*m_state, *m_model, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(divider(Qt::Horizontal));

    auto* body = new QWidget;
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    m_rail = new QWidget;
    m_rail->setFixedWidth(248);
    // Shown once the dialog knows its width, so that a narrow dialog is not held wide by it.
    m_rail->hide();
    auto* railLayout = new QVBoxLayout(m_rail);
    railLayout->setContentsMargins(8, 10, 8, 8);
    auto* railHeading = mutedLabel(QStringLiteral("PROVIDERS"));
    QFont headingFont = railHeading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 0.8);
    headingFont.setBold(true);
    railHeading->setFont(headingFont);
    railLayout->addWidget(railHeading);
    m_railTiles = new QVBoxLayout;
    m_railTiles->setSpacing(2);
    railLayout->addLayout(m_railTiles);
    railLayout->addStretch();
    bodyLayout->addWidget(m_rail);
    m_railDivider = divider(Qt::Vertical);
    m_railDivider->hide();
    bodyLayout->addWidget(m_railDivider);
    bodyLayout->addWidget(buildModelPane(), 1);
    layout->addWidget(body, 1);

    layout->addWidget(divider(Qt::Horizontal));
    layout->addWidget(buildFooter());

    connect(m_state, &ModelDialogState::changed, this, &UnifiedModelDialog::render);
    connect(m_state, &ModelDialogState::scrolledToTop, this,
        [this] { QTimer::singleShot(0, this, [this] { m_list->scrollToTop(); }); });
    connect(m_state, &ModelDialogState::highlightMoved, this, &UnifiedModelDialog::scrollToHighlight);
    connect(m_state, &ModelDialogState::finished, this, &QDialog::accept);

    // Content at most 860 wide and min(0.88 × screen height, 760) high.
    int maxHeight = 760;
    if (auto* screen = this->screen())
        maxHeight = std::min(maxHeight, int(screen->availableGeometry().height() * 0.88));
    setMaximumSize(860, maxHeight);
    resize(860, maxHeight);
    render();
}

UnifiedModelDialog::~UnifiedModelDialog() = default;

void UnifiedModelDialog::setInputs(ModelDialogInputs inputs) { m_state->setInputs(std::move(inputs)); }

bool UnifiedModelDialog::isWide() const { return m_wide; }

QWidget* UnifiedModelDialog::buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 12, 12);
    m_headerIconHolder = new QWidget;
    m_headerIconHolder->setFixedSize(40, 40);
    m_headerIcon = new ProviderIcon(QString(), 40, m_headerIconHolder);
    m_headerAllIcon = new AllProvidersIcon(40, m_headerIconHolder);
    row->addWidget(m_headerIconHolder);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel;
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_subtitle = mutedLabel();
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_refresh = new QToolButton;
    m_refresh->setText(QStringLiteral("⟳"));
    m_refresh->setToolTip(QStringLiteral("Refresh model list"));
    m_refresh->setAccessibleName(QStringLiteral("Refresh model list"));
    connect(m_refresh, &QToolButton::clicked, m_state, &ModelDialogState::refreshCurrent);
    auto* close = new QToolButton;
    close->setText(QStringLiteral("✕"));
    close->setToolTip(QStringLiteral("Close"));
    close->setAccessibleName(QStringLiteral("Close"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(m_refresh);
    row->addWidget(close);
    return header;
}

QWidget* UnifiedModelDialog::buildModelPane()
{
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(12, 10, 12, 6);
    layout->setSpacing(8);

    m_dropdown = new QComboBox;
    m_dropdown->setObjectName(QStringLiteral("model-provider-dropdown"));
    m_dropdown->setAccessibleName(QStringLiteral("Provider"));
    connect(m_dropdown, &QComboBox::activated, this, [this](int index) {
        auto const value = m_dropdown->itemData(index);
        m_state->selectProvider(value.isValid() ? std::optional(value.toString()) : std::nullopt);
    });
    layout->addWidget(m_dropdown);

    m_scopeHeader = new QWidget;
    auto* scopeRow = new QHBoxLayout(m_scopeHeader);
    scopeRow->setContentsMargins(0, 0, 0, 0);
    m_scopeIcon = new ProviderIcon(QString(), 24);
    m_scopeTitle = new QLabel;
    m_scopeStatus = new QLabel;
    scopeRow->addWidget(m_scopeIcon);
    scopeRow->addWidget(m_scopeTitle, 1);
    scopeRow->addWidget(m_scopeStatus);
    layout->addWidget(m_scopeHeader);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("model-picker-search"));
    m_search->setPlaceholderText(QStringLiteral("Search models, providers, or keys…"));
    m_search->setClearButtonEnabled(true);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textEdited, m_state, &ModelDialogState::setQuery);
    connect(m_search, &QLineEdit::textChanged, this, [this](QString const& text) {
        if (text != m_state->query())
            m_state->setQuery(text);
    });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { startSelect(m_state->selectFirstVisible()); });
    layout->addWidget(m_search);

    m_chips = new QWidget;
    new QHBoxLayout(m_chips);
    m_chips->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chips);

    m_progress = new QProgressBar;
    m_progress->setRange(0, 0);
    m_progress->setFixedHeight(3);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);

    m_errors = new QFrame;
    m_errors->setAutoFillBackground(true);
    m_errorLines = new QVBoxLayout(m_errors);
    m_errorLines->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(m_errors);

    m_listStack = new QStackedWidget;
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("model-picker-list"));
    m_list->setModel(m_proxy);
    m_list->setItemDelegate(new ModelRowDelegate(*m_state, *m_proxy, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, [this](QModelIndex const& index) {
        if (index.isValid() && !m_state->pendingKey())
            startSelect(m_state->select(m_proxy->itemAt(index.row())));
    });
    m_listStack->addWidget(m_list);

    auto* empty = new QWidget;
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch();
    m_emptyTitle = new QLabel;
    QFont emptyFont = m_emptyTitle->font();
    emptyFont.setBold(true);
    emptyFont.setPointSizeF(emptyFont.pointSizeF() * 1.15);
    m_emptyTitle->setFont(emptyFont);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyMessage = mutedLabel();
    m_emptyMessage->setAlignment(Qt::AlignCenter);
    m_emptyMessage->setWordWrap(true);
    emptyLayout->addWidget(m_emptyTitle);
    emptyLayout->addWidget(m_emptyMessage);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_emptyManage = new QPushButton(QStringLiteral("Manage keys"));
    m_emptyRefresh = new QPushButton(QStringLiteral("Refresh"));
    m_emptyCustom = new QPushButton(QStringLiteral("Custom id"));
    m_emptyClear = new QPushButton(QStringLiteral("Clear search and filters"));
    for (auto* button : { m_emptyManage, m_emptyRefresh, m_emptyCustom, m_emptyClear })
        buttons->addWidget(button);
    buttons->addStretch();
    emptyLayout->addLayout(buttons);
    emptyLayout->addStretch();
    connect(m_emptyManage, &QPushButton::clicked, this, [this] {
        if (m_state->inputs().onManageKeys)
            m_state->inputs().onManageKeys();
    });
    connect(m_emptyRefresh, &QPushButton::clicked, m_state, &ModelDialogState::refreshCurrent);
    connect(m_emptyCustom, &QPushButton::clicked, m_state, &ModelDialogState::toggleCustom);
    connect(m_emptyClear, &QPushButton::clicked, this, [this] {
        m_search->clear();
        m_state->clearSearchAndFilters();
    });
    m_listStack->addWidget(empty);
    layout->addWidget(m_listStack, 1);
    return pane;
}

QWidget* UnifiedModelDialog::buildFooter()
{
    m_footerStack = new QStackedWidget;

    auto* summary = new QWidget;
    m_summaryBox = new QBoxLayout(QBoxLayout::LeftToRight, summary);
    m_summaryBox->setContentsMargins(16, 8, 12, 8);
    auto* summaryRow = new QHBoxLayout;
    m_summaryBox->addLayout(summaryRow, 1);
    m_summaryIconHolder = new QWidget;
    m_summaryIconHolder->setFixedSize(24, 24);
    new QHBoxLayout(m_summaryIconHolder);
    m_summaryIconHolder->layout()->setContentsMargins(0, 0, 0, 0);
    summaryRow->addWidget(m_summaryIconHolder);
    auto* summaryTexts = new QVBoxLayout;
    summaryTexts->setSpacing(1);
    m_summaryTitle = new QLabel;
    QFont bold = m_summaryTitle->font();
    bold.setBold(true);
    m_summaryTitle->setFont(bold);
    m_summarySubtitle = mutedLabel();
    m_footerError = new QLabel;
    m_footerError->setWordWrap(true);
    summaryTexts->addWidget(m_summaryTitle);
    summaryTexts->addWidget(m_summarySubtitle);
    summaryTexts->addWidget(m_footerError);
    summaryRow->addLayout(summaryTexts, 1);
    m_customButton = new QPushButton(QStringLiteral("Custom id"));
    m_customButton->setFlat(true);
    connect(m_customButton, &QPushButton::clicked, m_state, &ModelDialogState::toggleCustom);
    m_manageButton = new QPushButton(QStringLiteral("Manage keys"));
    m_manageButton->setFlat(true);
    connect(m_manageButton, &QPushButton::clicked, this, [this] {
        if (m_state->inputs().onManageKeys)
            m_state->inputs().onManageKeys();
    });
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(m_customButton);
    actions->addWidget(m_manageButton);
    m_summaryBox->addLayout(actions);
    m_footerStack->addWidget(summary);

    auto* form = new QWidget;
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(16, 8, 12, 8);
    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel(QStringLiteral("Use a custom model id")), 1);
    auto* closeForm = new QToolButton;
    closeForm->setText(QStringLiteral("✕"));
    closeForm->setToolTip(QStringLiteral("Close custom model form"));
    connect(closeForm, &QToolButton::clicked, this, [this] {
        m_customId->clear();
        m_state->closeCustom();
    });
    heading->addWidget(closeForm);
    formLayout->addLayout(heading);
    // One row from 520 wide; narrower, the key dropdown takes its own line.
    m_customBox = new QBoxLayout(QBoxLayout::LeftToRight);
    auto* fields = new QHBoxLayout;
    m_customEntry = new QComboBox;
    m_customEntry->setAccessibleName(QStringLiteral("Provider"));
    connect(m_customEntry, &QComboBox::activated, this,
        [this](int index) { m_state->setCustomEntryId(m_customEntry->itemData(index).toString()); });
    m_customId = new QLineEdit;
    m_customId->setPlaceholderText(QStringLiteral("e.g. gpt-4o-mini"));
    m_customId->setAccessibleName(QStringLiteral("Custom model id"));
    connect(m_customId, &QLineEdit::textChanged, this, &UnifiedModelDialog::renderFooter);
    connect(
        m_customId, &QLineEdit::returnPressed, this, [this] { startSelect(m_state->useCustom(m_customId->text())); });
    m_useButton = new QPushButton(QStringLiteral("Use"));
    m_useButton->setDefault(false);
    m_useButton->setAutoDefault(false);
    connect(m_useButton, &QPushButton::clicked, this, [this] { startSelect(m_state->useCustom(m_customId->text())); });
    m_customBox->addWidget(m_customEntry, 3);
    fields->addWidget(m_customId, 1);
    fields->addWidget(m_useButton);
    m_customBox->addLayout(fields, 4);
    formLayout->addLayout(m_customBox);
    m_customError = new QLabel;
    m_customError->setWordWrap(true);
    formLayout->addWidget(m_customError);
    m_footerStack->addWidget(form);
    return m_footerStack;
}

void UnifiedModelDialog::startSelect(QCoro::Task<> task)
{
    // Keyboard focus leaves the fields while the choice is applied.
    if (m_state->pendingKey()) {
        if (auto* focused = focusWidget())
            focused->clearFocus();
    }
    // The state reports the outcome through its signals; nothing is left to wait for here.
    async::fireAndForget(std::move(task), [](std::exception_ptr) {});
}

void UnifiedModelDialog::render()
{
    auto const& inputs = m_state->inputs();
    // The list is rebuilt only for new inputs and filtered again only when what it shows changed,
    // so moving the highlight keeps the scroll position.
    bool const reload = m_loadedVersion != m_state->inputsVersion();
    if (reload) {
        m_loadedVersion = m_state->inputsVersion();
        m_model->reload();
    }
    QString const signature = m_state->query() + QChar(0) + QString::number(int(m_state->filter())) + QChar(0)
        + m_state->scopeEntryId().value_or(QStringLiteral("\x01"));
    if (reload || signature != m_filterSignature) {
        m_filterSignature = signature;
        m_proxy->refilter();
    }

    // Header.
    m_title->setText(elided(m_title, inputs.title, m_title->width()));
    auto const* headerEntry = m_state->headerEntry();
    m_headerIcon->setVisible(headerEntry != nullptr);
    m_headerAllIcon->setVisible(headerEntry == nullptr);
    if (headerEntry)
        m_headerIcon->setProviderKey(headerEntry->providerKey());
    m_subtitle->setText(m_state->headerSubtitle());
    bool const refreshing = m_state->isRefreshing();
    m_refresh->setEnabled(!refreshing);
    m_refresh->setText(refreshing ? QStringLiteral("…") : QStringLiteral("⟳"));

    renderRail();

    // Scope header (wide body only).
    auto const* scoped = m_state->scopeEntry();
    m_scopeHeader->setVisible(m_wide && scoped);
    if (scoped) {
        m_scopeIcon->setProviderKey(scoped->providerKey());
        m_scopeTitle->setText(m_state->entryTitle(*scoped));
        QPalette statusPalette = m_scopeStatus->palette();
        statusPalette.setColor(QPalette::WindowText, statusColor(m_state->catalogStateOf(scoped->id), palette()));
        m_scopeStatus->setPalette(statusPalette);
        m_scopeStatus->setText(QStringLiteral("● ") + m_state->scopeStatusWord());
    }

    if (m_search->text() != m_state->query())
        m_search->setText(m_state->query());
    renderChips();
    m_progress->setVisible(refreshing);
    renderErrors();

    auto const empty = m_state->emptyState();
    m_listStack->setCurrentIndex(empty ? 1 : 0);
    if (empty) {
        auto const texts = ModelDialogState::emptyStateTexts(*empty);
        m_emptyTitle->setText(texts.title);
        m_emptyMessage->setText(texts.message);
        m_emptyManage->setVisible(*empty == EmptyStateCase::noKeys && bool(inputs.onManageKeys));
        m_emptyRefresh->setVisible(*empty == EmptyStateCase::noModels);
        m_emptyCustom->setVisible(*empty == EmptyStateCase::noModels && !inputs.entries.empty());
        m_emptyClear->setVisible(*empty == EmptyStateCase::noMatch);
    }
    m_list->viewport()->update();
    renderFooter();
}

void UnifiedModelDialog::renderRail()
{
    auto const& entries = m_state->inputs().entries;
    // The narrow dropdown.
    m_dropdown->blockSignals(true);
    m_dropdown->clear();
    m_dropdown->addItem(QStringLiteral("All providers (%1 keys)").arg(entries.size()));
    for (auto const& entry : entries)
        m_dropdown->addItem(m_state->entryTitle(entry), entry.id);
    int const current = m_state->scopeEntryId() ? m_dropdown->findData(*m_state->scopeEntryId()) : 0;
    m_dropdown->setCurrentIndex(std::max(0, current));
    m_dropdown->setEnabled(!entries.empty());
    m_dropdown->blockSignals(false);

    // The wide rail.
    clearLayout(m_railTiles);
    auto tile = [this](QString const& title, QString const& subtitle, int count, bool selected,
                    std::optional<ModelCatalogEntryState> const& state, std::optional<QString> scope,
                    QString const& providerKey) {
        auto* button = new QPushButton;
        button->setCheckable(true);
        button->setChecked(selected);
        button->setFlat(!selected);
        button->setAccessibleName(title + QStringLiteral(", ") + subtitle);
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(6, 4, 6, 4);
        if (scope)
            row->addWidget(new ProviderIcon(providerKey, 30));
        else
            row->addWidget(new AllProvidersIcon(30));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* titleLabel = new QLabel(title);
        QFont font = titleLabel->font();
        font.setBold(true);
        titleLabel->setFont(font);
        auto* subtitleLabel = mutedLabel(subtitle);
        texts->addWidget(titleLabel);
        texts->addWidget(subtitleLabel);
        row->addLayout(texts, 1);
        if (state) {
            auto* dot = new QLabel(state->loading ? QStringLiteral("…") : QStringLiteral("●"));
            dot->setStyleSheet(QStringLiteral("color: %1").arg(statusColor(state, palette()).name()));
            dot->setToolTip(statusTooltip(*state));
            row->addWidget(dot);
        }
        auto* countLabel = new QLabel(QString::number(count));
        countLabel->setForegroundRole(selected ? QPalette::HighlightedText : QPalette::PlaceholderText);
        countLabel->setAutoFillBackground(selected);
        countLabel->setBackgroundRole(QPalette::Highlight);
        countLabel->setContentsMargins(6, 0, 6, 0);
        row->addWidget(countLabel);
        button->setMinimumHeight(46);
        connect(button, &QPushButton::clicked, this, [this, scope] { m_state->selectProvider(scope); });
        m_railTiles->addWidget(button);
    };
    tile(QStringLiteral("All providers"), m_state->allProvidersSubtitle(), int(m_state->allEntryModels().size()),
        !m_state->scopeEntryId(), std::nullopt, std::nullopt, QString());
    for (auto const& entry : entries)
        tile(ProviderBrand::brandForKey(entry.providerKey()).name, m_state->railSubtitle(entry),
            m_state->modelCountOf(entry.id), m_state->scopeEntryId() == entry.id, m_state->catalogStateOf(entry.id),
            entry.id, entry.providerKey());
}

void UnifiedModelDialog::renderChips()
{
    clearLayout(m_chips->layout());
    auto chip = [this](QString const& text, ModelFilter filter) {
        auto* button = new QPushButton(text);
        button->setCheckable(true);
        button->setChecked(m_state->filter() == filter);
        connect(button, &QPushButton::clicked, this, [this, filter] { m_state->setFilter(filter); });
        m_chips->layout()->addWidget(button);
    };
    if (m_state->showRecommendedChip())
        chip(QStringLiteral("⚡ Fast & cheap"), ModelFilter::recommended);
    chip(QStringLiteral("All"), ModelFilter::all);
    chip(QStringLiteral("Free"), ModelFilter::free);
    if (m_state->showPaidChip())
        chip(QStringLiteral("Paid"), ModelFilter::paid);
    static_cast<QHBoxLayout*>(m_chips->layout())->addStretch();
}

void UnifiedModelDialog::renderErrors()
{
    clearLayout(m_errorLines);
    auto const pairs = m_state->errorPairs();
    m_errors->setVisible(!pairs.empty());
    if (pairs.empty())
        return;
    QPalette tinted = m_errors->palette();
    QColor tint(0xd93025);
    tint.setAlphaF(isDarkPalette(palette()) ? 0.25 : 0.12);
    tinted.setColor(QPalette::Window, tint);
    m_errors->setPalette(tinted);
    if (pairs.size() >= 2) {
        auto* heading = new QHBoxLayout;
        heading->addWidget(new QLabel(QStringLiteral("Some providers could not refresh")), 1);
        auto* retryAll = new QPushButton(QStringLiteral("Retry all"));
        retryAll->setFlat(true);
        connect(retryAll, &QPushButton::clicked, m_state, &ModelDialogState::retryAll);
        heading->addWidget(retryAll);
        auto* holder = new QWidget;
        holder->setLayout(heading);
        m_errorLines->addWidget(holder);
    }
    for (auto const& [entry, error] : pairs) {
        auto* holder = new QWidget;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        auto* text = new QLabel(QStringLiteral("⚠ ") + m_state->errorLine(entry, error));
        text->setWordWrap(true);
        line->addWidget(text, 1);
        auto* retry = new QPushButton(QStringLiteral("Retry"));
        retry->setFlat(true);
        connect(retry, &QPushButton::clicked, this, [this, entry] { m_state->retry(entry); });
        line->addWidget(retry);
        m_errorLines->addWidget(holder);
    }
}

void UnifiedModelDialog::renderFooter()
{
    auto const& inputs = m_state->inputs();
    m_footerStack->setCurrentIndex(m_state->customOpen() ? 1 : 0);
    QPalette errorPalette = m_footerError->palette();
    errorPalette.setColor(QPalette::WindowText, QColor(0xd93025));
    m_footerError->setPalette(errorPalette);
    m_customError->setPalette(errorPalette);
    m_footerError->setText(m_state->error().value_or(QString()));
    m_footerError->setVisible(m_state->error().has_value());
    m_customError->setText(m_state->error().value_or(QString()));
    m_customError->setVisible(m_state->error().has_value());

    clearLayout(m_summaryIconHolder->layout());
    if (auto const* current = m_state->entryFor(inputs.currentEntryId))
        m_summaryIconHolder->layout()->addWidget(new ProviderIcon(current->providerKey(), 24));
    else
        m_summaryIconHolder->layout()->addWidget(new AllProvidersIcon(24));
    m_summaryTitle->setText(m_state->footerTitle());
    m_summarySubtitle->setText(m_state->footerSubtitle());
    m_customButton->setEnabled(!inputs.entries.empty());
    m_manageButton->setVisible(bool(inputs.onManageKeys));

    m_customEntry->blockSignals(true);
    m_customEntry->clear();
    for (auto const& entry : inputs.entries)
        m_customEntry->addItem(m_state->entryTitle(entry), entry.id);
    if (m_state->customEntryId())
        m_customEntry->setCurrentIndex(std::max(0, m_customEntry->findData(*m_state->customEntryId())));
    m_customEntry->setEnabled(!inputs.entries.empty());
    m_customEntry->blockSignals(false);
    bool const busy = m_state->pendingKey().has_value();
    bool const allowed = !m_customId->text().trimmed().isEmpty() && m_state->customEntryId() && !busy;
    m_useButton->setEnabled(allowed);
    m_useButton->setText(busy ? QStringLiteral("…") : QStringLiteral("Use"));
}

void UnifiedModelDialog::applyWidth()
{
    bool const wide = width() >= 700;
    m_rail->setVisible(wide);
    m_railDivider->setVisible(wide);
    m_dropdown->setVisible(!wide);
    bool const roomy = width() >= 520;
    m_summaryBox->setDirection(roomy ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_customBox->setDirection(roomy ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (wide != m_wide) {
        m_wide = wide;
        render();
    }
}

void UnifiedModelDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    applyWidth();
    m_title->setText(elided(m_title, m_state->inputs().title, m_title->width()));
}

void UnifiedModelDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyWidth();
    bool const largeScreen = !screen() || screen()->availableGeometry().width() >= 600;
    if (largeScreen)
        m_search->setFocus();
}

void UnifiedModelDialog::scrollToHighlight()
{
    QTimer::singleShot(0, this, [this] {
        if (!m_state->highlightedKey())
            return;
        int const row = m_proxy->rowOfKey(*m_state->highlightedKey());
        if (row < 0)
            return;
        // The highlighted row settles at 0.45 of the list's height, easing out over 120 ms.
        auto* bar = m_list->verticalScrollBar();
        QRect const place = m_list->visualRect(m_proxy->index(row, 0));
        int const target = std::clamp(
            bar->value() + place.top() - int(m_list->viewport()->height() * 0.45), bar->minimum(), bar->maximum());
        auto* animation = new QPropertyAnimation(bar, "value", bar);
        animation->setDuration(120);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setEndValue(target);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

bool UnifiedModelDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat())
        return QDialog::eventFilter(watched, event);
    if (watched == m_search && key->key() == Qt::Key_Down) {
        if (m_state->focusList())
            m_list->setFocus();
        return true;
    }
    if (watched == m_list) {
        switch (key->key()) {
        case Qt::Key_Down:
            m_state->moveHighlight(1);
            return true;
        case Qt::Key_Up:
            m_state->moveHighlight(-1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            startSelect(m_state->selectHighlighted());
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_Slash:
            m_search->setFocus();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QList<QPushButton*> UnifiedModelDialog::railTiles() const
{
    QList<QPushButton*> out;
    for (int i = 0; i < m_railTiles->count(); ++i)
        if (auto* button = qobject_cast<QPushButton*>(m_railTiles->itemAt(i)->widget()))
            out << button;
    return out;
}

QString UnifiedModelDialog::statusText() const
{
    QStringList lines { m_state->headerSubtitle() };
    if (m_state->scopeEntry())
        lines << m_state->scopeStatusWord();
    for (auto const& [entry, error] : m_state->errorPairs())
        lines << m_state->errorLine(entry, error);
    if (auto const empty = m_state->emptyState())
        lines << ModelDialogState::emptyStateTexts(*empty).title;
    if (m_state->error())
        lines << *m_state->error();
    return lines.join(QLatin1Char('\n'));
}

} // namespace tessarin::models

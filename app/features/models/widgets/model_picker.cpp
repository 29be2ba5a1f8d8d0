#include "app/features/models/widgets/model_picker.h"

#include "app/features/models/byok_store.h"
#include "app/features/models/catalog_cache.h"
#include "app/features/models/widgets/badges.h"
#include "app/features/models/widgets/model_texts.h"
#include "app/features/models/widgets/unified_model_dialog.h"
#include "app/platform/async/fire_and_forget.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace tessarin::models {

namespace {

    constexpr int compactMaxWidth = 220;

    template <typename T> T valueOr(state::AsyncValue<T> const& value)
    {
        auto const* data = value.valueOrNull();
        return data ? *data : T();
    }

} // namespace

QString PillView::title() const
{
    if (option.id.isEmpty())
        return QStringLiteral("Choose model");
    QString text = shortModelName(option.id);
    if (variant)
        text += QStringLiteral(" · ") + variant->label();
    return text;
}

QString PillView::compactLabel() const
{
    return option.id.isEmpty() ? QStringLiteral("Choose model")
                               : QStringLiteral("Model · ") + shortModelName(option.id);
}

QString PillView::subtitle() const
{
    QStringList parts;
    if (active) {
        parts << ProviderBrand::brandForKey(active->providerKey()).name << active->label;
        if (active->authMethod != ByokAuthMethod::apiKey)
            parts << ByokAuthMethods::shortLabel(active->authMethod);
        if (active->supportsImage())
            parts << QStringLiteral("img");
    }
    auto const price = option.id.isEmpty() ? std::nullopt : option.priceLabel();
    parts << (price ? *price : live ? QStringLiteral("live") : QStringLiteral("preset"));
    return parts.join(QStringLiteral(" · "));
}

QString PillView::accessibleLabel() const
{
    QString text = QStringLiteral("Select model, current ") + option.id;
    if (option.isFree)
        text += QStringLiteral(", free");
    if (variant)
        text += QStringLiteral(", ") + variant->label() + QStringLiteral(" effort");
    return text;
}

PillView pillViewFor(std::optional<ByokVaultConfig> const& vault, ChosenModelMap const& chosen,
    ModelCatalogStates const& catalogs, ChosenVariantMap const& variants)
{
    PillView view;
    auto const* active = vault ? vault->activeEntry() : nullptr;
    if (!active)
        return view;
    view.active = *active;
    auto const selectedId = resolveSelectedModelId(*active, chosen);
    auto const state = catalogs.contains(active->id) ? std::optional(catalogs.value(active->id)) : std::nullopt;
    view.option = ModelOption::plain(selectedId);
    for (auto const& option : mergedModelOptions(*active, selectedId, state)) {
        if (option.id == selectedId) {
            view.option = option;
            break;
        }
    }
    view.live = state && state->live;
    view.loading = state && state->loading;
    auto const offered
        = ModelVariants::forModel(active->baseUrl, view.option.id, active->providerKey(), view.option.reasoning);
    view.variant = ModelVariants::select(offered, variants.value(ChatModelInputs::keyFor(active->id, view.option.id)));
    return view;
}

std::vector<ByokKeyEntry> usableEntries(std::vector<ByokKeyEntry> const& entries)
{
    std::vector<ByokKeyEntry> out;
    for (auto const& entry : entries)
        if (entry.isUsable())
            out.push_back(entry);
    return out;
}

QCoro::Task<> applyModelChoice(QPointer<state::ProviderContainer> container, ByokKeyEntry entry, QString modelId)
{
    if (!container)
        co_return;
    std::optional<QStringList> modalities;
    auto const catalogs = container->read(modelCatalogCacheProvider);
    if (catalogs.contains(entry.id)) {
        for (auto const& option : catalogs.value(entry.id).options) {
            if (option.id == modelId) {
                modalities = option.inputModalities;
                break;
            }
        }
    }
    co_await container->notifier(byokStoreProvider).setActive(entry.id);
    if (!container)
        co_return;
    co_await container->notifier(chatModelProvider).setModel(entry.id, modelId);
    if (!container)
        co_return;
    co_await container->notifier(chatModelInputsProvider).record(entry.id, modelId, modalities);
}

UnifiedModelPicker::UnifiedModelPicker(state::ProviderContainer& container, std::vector<ByokKeyEntry> entries,
    QString manageKeysRoute, bool compact, Navigate navigate, QWidget* parent)
    : QPushButton(parent)
    , m_container(container)
    , m_entries(std::move(entries))
    , m_manageKeysRoute(std::move(manageKeysRoute))
    , m_compact(compact)
    , m_navigate(std::move(navigate))
{
    setFlat(compact);
    if (compact)
        setMaximumWidth(compactMaxWidth);
    auto const follow = [this](auto const*, auto const&) { refresh(); };
    m_subscriptions.push_back(m_container.listen(byokStoreProvider,
        std::function<void(state::AsyncValue<ByokVaultConfig> const*, state::AsyncValue<ByokVaultConfig> const&)>(
            follow)));
    m_subscriptions.push_back(m_container.listen(chatModelProvider,
        std::function<void(state::AsyncValue<ChosenModelMap> const*, state::AsyncValue<ChosenModelMap> const&)>(
            follow)));
    m_subscriptions.push_back(m_container.listen(
        modelCatalogCacheProvider, std::function<void(ModelCatalogStates const*, ModelCatalogStates const&)>(follow)));
    m_subscriptions.push_back(m_container.listen(
        chatModelVariantsProvider, std::function<void(ChosenVariantMap const*, ChosenVariantMap const&)>(follow)));
    connect(this, &QPushButton::clicked, this, [this] { openDialog(); });
    refresh();
}

void UnifiedModelPicker::refresh()
{
    auto const vault = m_container.read(byokStoreProvider);
    auto const* loaded = vault.valueOrNull();
    m_view = pillViewFor(loaded ? std::optional(*loaded) : std::nullopt, valueOr(m_container.read(chatModelProvider)),
        m_container.read(modelCatalogCacheProvider), m_container.read(chatModelVariantsProvider));
    setAccessibleName(m_view.accessibleLabel());
    setToolTip(m_view.subtitle());
    updateGeometry();
    update();
}

ModelDialogInputs UnifiedModelPicker::dialogInputs(
    std::vector<ByokKeyEntry> const& usable, std::optional<QString> noted)
{
    ModelDialogInputs inputs;
    inputs.entries = usable;
    auto const vault = m_container.read(byokStoreProvider);
    auto const* loaded = vault.valueOrNull();
    inputs.currentEntryId = loaded && loaded->activeId ? loaded->activeId : noted;
    auto const chosen = valueOr(m_container.read(chatModelProvider));
    for (auto const& entry : usable)
        inputs.selectedModelByEntry.insert(entry.id, resolveSelectedModelId(entry, chosen));
    inputs.catalogStates = m_container.read(modelCatalogCacheProvider);
    QPointer<state::ProviderContainer> container(&m_container);
    inputs.onRefresh = [container](std::vector<ByokKeyEntry> entries, RefreshMode mode) {
        if (container)
            async::fireAndForget(container->notifier(modelCatalogCacheProvider).refresh(std::move(entries), mode),
                [](std::exception_ptr) {});
    };
    inputs.onSelect = [container](ByokKeyEntry entry, QString modelId) {
        return applyModelChoice(container, std::move(entry), std::move(modelId));
    };
    QPointer<UnifiedModelPicker> self(this);
    inputs.title = QStringLiteral("Select model");
    inputs.onManageKeys = [self] {
        if (!self)
            return;
        if (auto* dialog = self->findChild<UnifiedModelDialog*>())
            dialog->reject();
        self->m_navigate(self->m_manageKeysRoute);
    };
    return inputs;
}

UnifiedModelDialog* UnifiedModelPicker::openDialog()
{
    auto const usable = usableEntries(m_entries);
    if (usable.empty()) {
        m_navigate(m_manageKeysRoute);
        return nullptr;
    }
    auto const vault = m_container.read(byokStoreProvider);
    auto const* loaded = vault.valueOrNull();
    std::optional<QString> const noted = loaded ? loaded->activeId : std::nullopt;
    async::fireAndForget(m_container.notifier(modelCatalogCacheProvider).refresh(usable), [](std::exception_ptr) {});

    auto* dialog = new UnifiedModelDialog(dialogInputs(usable, noted), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<UnifiedModelDialog> open(dialog);
    auto const rebuild = [this, open, usable, noted](auto const*, auto const&) {
        if (open)
            open->setInputs(dialogInputs(usable, noted));
    };
    // The dialog's inputs follow the catalog cache, the chosen models and the vault while it is open.
    auto subscriptions = std::make_shared<std::vector<state::ProviderSubscription>>();
    subscriptions->push_back(m_container.listen(
        modelCatalogCacheProvider, std::function<void(ModelCatalogStates const*, ModelCatalogStates const&)>(rebuild)));
    subscriptions->push_back(m_container.listen(chatModelProvider,
        std::function<void(state::AsyncValue<ChosenModelMap> const*, state::AsyncValue<ChosenModelMap> const&)>(
            rebuild)));
    subscriptions->push_back(m_container.listen(byokStoreProvider,
        std::function<void(state::AsyncValue<ByokVaultConfig> const*, state::AsyncValue<ByokVaultConfig> const&)>(
            rebuild)));
    connect(dialog, &QObject::destroyed, this, [subscriptions] { subscriptions->clear(); });
    dialog->open();
    return dialog;
}

QSize UnifiedModelPicker::sizeHint() const
{
    if (m_compact)
        return { compactMaxWidth, 32 };
    QFontMetrics const metrics(font());
    int const text
        = std::max(metrics.horizontalAdvance(m_view.title()) + 120, metrics.horizontalAdvance(m_view.subtitle()));
    return { std::min(420, text + 70), 48 };
}

QSize UnifiedModelPicker::minimumSizeHint() const { return { m_compact ? 0 : 120, m_compact ? 32 : 48 }; }

void UnifiedModelPicker::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton button;
    initStyleOption(&button);
    button.text.clear();
    painter.drawControl(QStyle::CE_PushButton, button);
    auto const& pal = palette();
    // The compact form's thresholds apply to nearly its whole width.
    int const padding = m_compact ? 2 : 8;
    QRect const area = rect().adjusted(padding, 0, -padding, 0);
    int const width = area.width();
    int x = area.left();
    int const middle = area.center().y();
    QColor const muted = pal.color(QPalette::PlaceholderText);

    if (m_compact) {
        if (width < 18)
            return;
        if (m_view.active) {
            paintProviderIcon(painter, QRectF(x, middle - 9, 18, 18), m_view.active->providerKey(), pal);
            x += 18 + 4;
        }
        int const trailing = width >= 34 ? 16 : 0;
        if (width > 40) {
            painter.setPen(muted);
            int const room = area.right() - x - (trailing ? trailing + 2 : 0);
            painter.drawText(QRect(x, area.top(), room, area.height()), Qt::AlignVCenter | Qt::AlignLeft,
                fontMetrics().elidedText(m_view.compactLabel(), Qt::ElideRight, room));
        }
        if (trailing) {
            painter.setPen(muted);
            painter.drawText(QRect(area.right() - 16, middle - 8, 16, 16), Qt::AlignCenter,
                m_view.loading ? QStringLiteral("…") : QStringLiteral("▾"));
        }
        return;
    }

    if (m_view.active) {
        paintProviderIcon(painter, QRectF(x, middle - 11, 22, 22), m_view.active->providerKey(), pal);
        x += 22 + 6;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        m_view.live ? (isDarkPalette(pal) ? QColor(0x6fdc8c) : QColor(0x1e8e3e)) : pal.color(QPalette::Mid));
    painter.drawEllipse(QRectF(x, middle - 3, 6, 6));
    x += 6 + 6;
    int const right = area.right() - 16 - 4;
    QFont titleFont = font();
    titleFont.setWeight(QFont::Medium);
    painter.setFont(titleFont);
    painter.setPen(pal.color(QPalette::ButtonText));
    QFontMetrics const titleMetrics(titleFont);
    int const top = middle - titleMetrics.height();
    QString const title = titleMetrics.elidedText(m_view.title(), Qt::ElideRight, std::max(30, (right - x) * 2 / 3));
    painter.drawText(QPoint(x, top + titleMetrics.ascent()), title);
    qreal tagX = x + titleMetrics.horizontalAdvance(title) + 6;
    auto tag = [&](TagKind kind, QString const& label = {}) {
        if (tagX + tagSize(tagText(kind, label), font()).width() > right)
            return;
        tagX += paintTag(painter, QPointF(tagX, top + 1), tagText(kind, label), tagBackground(kind, pal),
                    tagForeground(kind, pal), font())
            + 6;
    };
    if (m_view.option.isFree)
        tag(TagKind::free);
    if (m_view.active && m_view.active->authMethod != ByokAuthMethod::apiKey)
        tag(TagKind::auth, ByokAuthMethods::shortLabel(m_view.active->authMethod));
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    painter.setFont(small);
    painter.setPen(muted);
    QFontMetrics const smallMetrics(small);
    painter.drawText(QPoint(x, middle + 2 + smallMetrics.ascent()),
        smallMetrics.elidedText(m_view.subtitle(), Qt::ElideRight, right - x));
    painter.setFont(font());
    painter.drawText(QRect(area.right() - 16, middle - 8, 16, 16), Qt::AlignCenter,
        m_view.loading ? QStringLiteral("⟳") : QStringLiteral("▾"));
}

} // namespace tessarin::models

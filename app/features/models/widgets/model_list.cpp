#include "app/features/models/widgets/model_list.h"

#include "app/features/models/chosen_models.h"
#include "app/features/models/widgets/badges.h"
#include "app/features/models/widgets/model_texts.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace tessarin::models {

ModelRowTexts modelRowTexts(ModelDialogState const& state, EntryModel const& item)
{
    ModelRowTexts texts;
    texts.title = shortModelName(item.model.id);
    texts.meta = modelMetaLine(
        state.contextWindowFor(item), item.model.id, item.model.isFree ? std::nullopt : item.model.priceLabel());
    QStringList source;
    if (!state.scopeEntryId())
        source << ProviderBrand::brandForKey(item.entry.providerKey()).name;
    source << item.entry.label;
    if (item.entry.authMethod != ByokAuthMethod::apiKey)
        source << ByokAuthMethods::shortLabel(item.entry.authMethod);
    source << (state.isLive(item.entry.id) ? QStringLiteral("live") : QStringLiteral("preset"));
    texts.source = source.join(QStringLiteral(" · "));
    return texts;
}

std::vector<RowTag> modelRowTags(ModelDialogState const& state, EntryModel const& item)
{
    std::vector<RowTag> tags;
    if (state.inputs().warnMandatoryReasoning && item.model.reasoning && item.model.reasoning->mandatory)
        tags.push_back({ TagKind::auth, QStringLiteral("reasoning") });
    if (state.inputs().recommendedModelIds.contains(item.model.id))
        tags.push_back({ TagKind::auth, QStringLiteral("Fast") });
    if (item.model.isFree)
        tags.push_back({ TagKind::free, {} });
    bool const sees = modelInputSeesImages(resolveModelInput(item.model.id, item.model.inputModalities));
    tags.push_back({ sees ? TagKind::vision : TagKind::text, {} });
    if (item.entry.authMethod != ByokAuthMethod::apiKey)
        tags.push_back({ TagKind::auth, ByokAuthMethods::shortLabel(item.entry.authMethod) });
    return tags;
}

ModelListModel::ModelListModel(ModelDialogState const& state, QObject* parent)
    : QAbstractListModel(parent)
    , m_state(state)
    , m_items(state.allEntryModels())
{
}

void ModelListModel::reload()
{
    beginResetModel();
    m_items = m_state.allEntryModels();
    endResetModel();
}

int ModelListModel::rowCount(QModelIndex const& parent) const { return parent.isValid() ? 0 : int(m_items.size()); }

QVariant ModelListModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_items.size()))
        return {};
    auto const& item = m_items[std::size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return item.model.id;
    if (role == RowKeyRole)
        return item.rowKey();
    if (role == Qt::AccessibleDescriptionRole)
        return m_state.isSelected(item) ? QStringLiteral("selected") : QString();
    return {};
}

ModelListProxy::ModelListProxy(ModelDialogState const& state, ModelListModel& source, QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_state(state)
    , m_source(source)
{
    setSourceModel(&source);
    setDynamicSortFilter(false);
    countSections();
}

void ModelListProxy::refilter()
{
    invalidateFilter();
    countSections();
}

void ModelListProxy::countSections()
{
    m_sectionCounts.clear();
    for (int row = 0; row < rowCount(); ++row)
        ++m_sectionCounts[itemAt(row).entry.id];
}

bool ModelListProxy::filterAcceptsRow(int sourceRow, QModelIndex const&) const
{
    return m_state.matches(m_source.itemAt(sourceRow));
}

EntryModel const& ModelListProxy::itemAt(int proxyRow) const
{
    return m_source.itemAt(mapToSource(index(proxyRow, 0)).row());
}

int ModelListProxy::rowOfKey(QString const& rowKey) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (itemAt(row).rowKey() == rowKey)
            return row;
    return -1;
}

bool ModelListProxy::startsSection(int proxyRow) const
{
    if (m_state.scopeEntryId())
        return false;
    return proxyRow == 0 || itemAt(proxyRow - 1).entry.id != itemAt(proxyRow).entry.id;
}

ModelRowDelegate::ModelRowDelegate(ModelDialogState const& state, ModelListProxy const& proxy, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_state(state)
    , m_proxy(proxy)
{
}

QSize ModelRowDelegate::sizeHint(QStyleOptionViewItem const& option, QModelIndex const& index) const
{
    int const height = rowHeight + (m_proxy.startsSection(index.row()) ? sectionHeight : 0);
    return { option.rect.width(), height };
}

bool ModelRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, QStyleOptionViewItem const& option, QModelIndex const& index)
{
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        auto const& item = m_proxy.itemAt(index.row());
        if (m_state.inputs().warnMandatoryReasoning && item.model.reasoning && item.model.reasoning->mandatory) {
            QToolTip::showText(event->globalPos(),
                QStringLiteral("Always uses hidden reasoning; may return no text for completions"), view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void ModelRowDelegate::paintSection(
    QPainter& painter, QRect rect, ByokKeyEntry const& entry, QPalette const& palette) const
{
    paintProviderIcon(painter, QRectF(rect.left() + 12, rect.top() + 5, 20, 20), entry.providerKey(), palette);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::PlaceholderText));
    QRect const textRect = rect.adjusted(40, 0, -12, 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(m_state.entryTitle(entry), Qt::ElideRight, textRect.width() - 40));
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignRight, QString::number(m_proxy.sectionCount(entry.id)));
}

void ModelRowDelegate::paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const
{
    auto const& item = m_proxy.itemAt(index.row());
    auto const& palette = option.palette;
    QRect rect = option.rect;
    painter->save();
    if (m_proxy.startsSection(index.row())) {
        paintSection(*painter, QRect(rect.left(), rect.top(), rect.width(), sectionHeight), item.entry, palette);
        rect.setTop(rect.top() + sectionHeight);
    }
    bool const selected = m_state.isSelected(item);
    bool const highlighted = m_state.highlightedKey() == item.rowKey();
    bool const busy = m_state.pendingKey() == item.rowKey();
    QColor background = Qt::transparent;
    if (selected) {
        background = palette.color(QPalette::Highlight);
        background.setAlphaF(0.22);
    } else if (highlighted) {
        background = palette.color(QPalette::AlternateBase);
    }
    painter->fillRect(rect.adjusted(4, 1, -4, -1), background);

    int left = rect.left() + 12;
    bool const showProvider = !m_state.scopeEntryId();
    if (showProvider) {
        paintProviderIcon(
            *painter, QRectF(left, rect.top() + (rect.height() - 30) / 2.0, 30, 30), item.entry.providerKey(), palette);
        left += 40;
    }
    int const right = rect.right() - 36;
    auto const texts = modelRowTexts(m_state, item);
    QFont base = option.font;
    QFont bold = base;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(palette.color(QPalette::Text));
    QFontMetrics const boldMetrics(bold);
    QFont small = base;
    small.setPointSizeF(base.pointSizeF() * 0.88);
    QFontMetrics const smallMetrics(small);
    QFont smallest = base;
    smallest.setPointSizeF(base.pointSizeF() * 0.8);
    QFontMetrics const smallestMetrics(smallest);
    int const textHeight
        = boldMetrics.height() + 2 + (texts.meta.isEmpty() ? 0 : smallMetrics.height()) + smallestMetrics.height();
    int const lineTop = rect.top() + std::max(2, (rect.height() - textHeight) / 2);
    QString const title = boldMetrics.elidedText(texts.title, Qt::ElideRight, std::max(40, (right - left) / 2));
    painter->drawText(QPoint(left, lineTop + boldMetrics.ascent()), title);
    qreal x = left + boldMetrics.horizontalAdvance(title) + 8;
    qreal const tagTop = lineTop + 1;
    auto tag = [&](TagKind kind, QString const& label = {}) {
        if (x + tagSize(tagText(kind, label), base).width() > right)
            return;
        x += paintTag(*painter, QPointF(x, tagTop), tagText(kind, label), tagBackground(kind, palette),
                 tagForeground(kind, palette), base)
            + 4;
    };
    for (auto const& rowTag : modelRowTags(m_state, item))
        tag(rowTag.kind, rowTag.label);

    painter->setFont(small);
    painter->setPen(palette.color(QPalette::PlaceholderText));
    int y = lineTop + boldMetrics.height() + 2;
    if (!texts.meta.isEmpty()) {
        painter->drawText(
            QPoint(left, y + smallMetrics.ascent()), smallMetrics.elidedText(texts.meta, Qt::ElideRight, right - left));
        y += smallMetrics.height();
    }
    painter->setFont(smallest);
    painter->drawText(QPoint(left, y + smallestMetrics.ascent()),
        smallestMetrics.elidedText(texts.source, Qt::ElideRight, right - left));

    QRect const mark(rect.right() - 32, rect.top() + rect.height() / 2 - 10, 20, 20);
    if (busy) {
        painter->setPen(palette.color(QPalette::PlaceholderText));
        painter->drawText(mark, Qt::AlignCenter, QStringLiteral("…"));
    } else if (selected) {
        painter->setPen(isDarkPalette(palette) ? QColor(0x6fdc8c) : QColor(0x1e8e3e));
        painter->setFont(bold);
        painter->drawText(mark, Qt::AlignCenter, QStringLiteral("✓"));
    }
    painter->restore();
}

} // namespace tessarin::models

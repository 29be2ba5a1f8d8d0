#pragma once

// The dialog's model list: every key's models in one list model, a filter proxy that keeps the
// rows the dialog state accepts (scope, search, filter), and a delegate that paints the rows
// and, above the first row of each key's group, that key's section header. No widget is built
// per row, so thousands of models filter on every keystroke.

#include "app/features/models/widgets/badges.h"
#include "app/features/models/widgets/model_dialog_state.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

namespace tessarin::models {

class ModelListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RowKeyRole = Qt::UserRole + 1 };

    explicit ModelListModel(ModelDialogState const& state, QObject* parent = nullptr);
    // Takes the state's models again (its inputs changed).
    void reload();

    int rowCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    EntryModel const& itemAt(int row) const { return m_items[std::size_t(row)]; }

private:
    ModelDialogState const& m_state;
    std::vector<EntryModel> m_items;
};

class ModelListProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    ModelListProxy(ModelDialogState const& state, ModelListModel& source, QObject* parent = nullptr);
    // Filters again after the state's scope, search or filter changed.
    void refilter();

    EntryModel const& itemAt(int proxyRow) const;
    int rowOfKey(QString const& rowKey) const;
    // Whether the row opens its key's group (it shows the section header above it).
    bool startsSection(int proxyRow) const;
    int sectionCount(QString const& entryId) const { return m_sectionCounts.value(entryId); }

protected:
    bool filterAcceptsRow(int sourceRow, QModelIndex const& sourceParent) const override;

private:
    void countSections();

    ModelDialogState const& m_state;
    ModelListModel& m_source;
    QHash<QString, int> m_sectionCounts;
};

class ModelRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ModelRowDelegate(ModelDialogState const& state, ModelListProxy const& proxy, QObject* parent = nullptr);

    static constexpr int rowHeight = 56;
    static constexpr int sectionHeight = 30;

    void paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const override;
    QSize sizeHint(QStyleOptionViewItem const& option, QModelIndex const& index) const override;
    // The warning of a model that always reasons, as the tooltip of its row.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, QStyleOptionViewItem const& option,
        QModelIndex const& index) override;

private:
    void paintSection(QPainter& painter, QRect rect, ByokKeyEntry const& entry, QPalette const& palette) const;

    ModelDialogState const& m_state;
    ModelListProxy const& m_proxy;
};

// The texts of one model row, as the delegate lays them out.
struct ModelRowTexts {
    QString title;
    QString meta; // the second line; empty when there is none
    QString source; // the third line
};
ModelRowTexts modelRowTexts(ModelDialogState const& state, EntryModel const& item);

// The tags after a row's title, in order: mandatory reasoning, "Fast", FREE, VISION or TEXT,
// and the credential kind.
struct RowTag {
    TagKind kind;
    QString label;
};
std::vector<RowTag> modelRowTags(ModelDialogState const& state, EntryModel const& item);

} // namespace tessarin::models

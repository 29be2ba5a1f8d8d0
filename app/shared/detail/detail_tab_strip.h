#pragma once

// The strip of detail tabs that the side panel and the dialog share: an optional leading
// control, one tab per detail tab (kind icon, title, close button), and "+" for a new tab.

#include "app/shared/detail/detail_tab.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace tessarin::detail {

class DetailTabStrip : public QWidget {
    Q_OBJECT

public:
    struct Options {
        std::function<void(QString const&)> onSelect = {};
        std::function<void(QString const&)> onClose = {};
        std::function<void()> onNewTab = {};
        QString newTabTooltip = {};
        QWidget* leading = nullptr;
    };
    explicit DetailTabStrip(Options options, QWidget* parent = nullptr);

    void setTabs(QList<DetailTab> const& tabs, std::optional<QString> const& activeId);
    // The index drawn as active: the first tab with the active id, 0 when none has it.
    int activeIndex() const { return m_activeIndex; }
    int count() const { return int(m_tabs.size()); }
    QWidget* tabAt(int index) const;
    QWidget* closeButtonAt(int index) const;
    QWidget* newTabButton() const { return m_newTab; }

private:
    Options m_options;
    QList<DetailTab> m_tabs;
    int m_activeIndex = 0;
    QHBoxLayout* m_row = nullptr;
    QList<QWidget*> m_tabWidgets;
    QWidget* m_newTab = nullptr;
};

} // namespace tessarin::detail

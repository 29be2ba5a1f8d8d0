#pragma once

// The rows and sections every sidebar is built of, all on one row surface: at least 30 px
// high, corner radius 6, a 10 % onSurface tint when selected (fading over 200 ms), the
// shared hover and press overlay and the focus outline.

#include "app/shared/theme/glyphs.h"
#include "app/shared/theme/interaction.h"

#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVariantAnimation;

namespace tessarin::ui {

class ElidedText;

class SidebarRowSurface : public QWidget {
    Q_OBJECT

public:
    struct Options {
        std::function<void()> onTap = {};
        bool selected = false;
        QString tooltip = {};
        // Makes the whole row one accessible button with this name.
        QString semanticLabel = {};
    };
    explicit SidebarRowSurface(Options options, QWidget* parent = nullptr);

    QHBoxLayout* content() const { return m_content; }
    void setSelected(bool selected);
    bool isSelected() const { return m_options.selected; }
    QColor tintColor() const { return m_tint; }
    QColor overlayColor() const;

signals:
    void selectedChanged(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Options m_options;
    QHBoxLayout* m_content = nullptr;
    QColor m_tint = Qt::transparent;
    QVariantAnimation* m_animation = nullptr;
    theme::InteractionStates m_states;
};

// A navigation entry: a 16 px icon (the selected icon in the accent green when selected),
// an 8 px gap and the label.
class SidebarNavTile : public SidebarRowSurface {
    Q_OBJECT

public:
    SidebarNavTile(QString label, theme::Glyph icon, theme::Glyph selectedIcon, bool selected,
        std::function<void()> onTap, QString semanticLabel = {}, QWidget* parent = nullptr);
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void dress();

    theme::Glyph m_icon;
    theme::Glyph m_selectedIcon;
    ElidedText* m_label = nullptr;
};

// An item of a list: an optional icon, the title, and under it a status line or a subtitle,
// then an optional trailing control.
class SidebarListTile : public SidebarRowSurface {
    Q_OBJECT

public:
    struct Item {
        std::optional<theme::Glyph> icon = std::nullopt;
        QString title = {};
        std::function<void()> onTap = {};
        QString subtitle = {};
        QWidget* statusLine = nullptr;
        QWidget* trailing = nullptr;
        QString tooltip = {};
        bool selected = false;
        QString semanticLabel = {};
    };
    explicit SidebarListTile(Item item, QWidget* parent = nullptr);
    ElidedText* subtitleWidget() const { return m_subtitle; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void dress();

    std::optional<theme::Glyph> m_icon;
    ElidedText* m_title = nullptr;
    ElidedText* m_subtitle = nullptr;
};

class SidebarSectionHeader : public QWidget {
    Q_OBJECT

public:
    SidebarSectionHeader(QString title, QWidget* trailing = nullptr, QWidget* parent = nullptr);
};

class SidebarGroupLabel : public QWidget {
    Q_OBJECT

public:
    SidebarGroupLabel(QString label, bool first, QWidget* parent = nullptr);
    QString shownText() const;

private:
    ElidedText* m_text = nullptr;
};

class SidebarEmptyState : public QWidget {
    Q_OBJECT

public:
    SidebarEmptyState(theme::Glyph icon, QString title, QString message, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    theme::Glyph m_icon;
};

// Three placeholder bars 30 px high.
class SidebarLoading : public QWidget {
    Q_OBJECT

public:
    explicit SidebarLoading(QWidget* parent = nullptr);
};

} // namespace tessarin::ui

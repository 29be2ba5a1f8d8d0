#include "app/shared/detail/detail_tab_strip.h"

#include "app/shared/theme/glyphs.h"
#include "app/shared/theme/interaction.h"
#include "app/shared/theme/text_styles.h"
#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui/focus_ring.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>

namespace tessarin::detail {

namespace {

    theme::Glyph glyphFor(DetailTabKind kind)
    {
        switch (kind) {
        case DetailTabKind::regulation:
            return theme::Glyph::menuBook;
        case DetailTabKind::regulationPdf:
        case DetailTabKind::pdfFile:
            return theme::Glyph::pictureAsPdf;
        case DetailTabKind::file:
            return theme::Glyph::description;
        case DetailTabKind::attachment:
            return theme::Glyph::attachFile;
        case DetailTabKind::docSingle:
            return theme::Glyph::article;
        case DetailTabKind::imageFile:
            return theme::Glyph::image;
        case DetailTabKind::textFile:
            return theme::Glyph::code;
        case DetailTabKind::agentChat:
            return theme::Glyph::chat;
        case DetailTabKind::fileHistory:
            return theme::Glyph::history;
        case DetailTabKind::web:
            return theme::Glyph::publicGlobe;
        case DetailTabKind::start:
            return theme::Glyph::dashboard;
        }
        return theme::Glyph::description;
    }

    QToolButton* glyphButton(theme::Glyph glyph, QString const& tooltip, int size, QWidget* parent)
    {
        auto* button = new QToolButton(parent);
        button->setAutoRaise(true);
        button->setToolTip(tooltip);
        button->setAccessibleName(tooltip);
        button->setIconSize(QSize(size, size));
        button->setCursor(Qt::PointingHandCursor);
        button->setProperty("glyph", int(glyph));
        return button;
    }

    void dressGlyphButton(QToolButton* button, QColor const& colour)
    {
        button->setIcon(theme::glyphIcon(static_cast<theme::Glyph>(button->property("glyph").toInt()), colour));
    }

    // One tab: kind icon, title cut to fit, close button; active tabs sit on the raised
    // surface with a hairline.
    class StripTab final : public QWidget {
    public:
        StripTab(DetailTab const& tab, bool active, std::function<void()> onSelect, std::function<void()> onClose,
            QWidget* parent)
            : QWidget(parent)
            , m_title(tabTitle(tab))
            , m_glyph(glyphFor(tabKind(tab)))
            , m_active(active)
            , m_onSelect(std::move(onSelect))
        {
            setObjectName(QStringLiteral("detailTab"));
            setAccessibleName(m_title);
            setToolTip(m_title);
            setAttribute(Qt::WA_Hover);
            setFocusPolicy(Qt::StrongFocus);
            setCursor(Qt::PointingHandCursor);
            setFixedHeight(32);
            setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            auto* row = new QHBoxLayout(this);
            row->setContentsMargins(30, 0, 4, 0);
            row->addStretch(1);
            m_close = glyphButton(theme::Glyph::close, QStringLiteral("Close ") + m_title, 14, this);
            m_close->setFixedSize(22, 22);
            connect(m_close, &QToolButton::clicked, this, [onClose] { onClose(); });
            row->addWidget(m_close);
            dress();
            for (auto signal : { &theme::ThemeController::themeChanged, &theme::ThemeController::highlightModeChanged })
                connect(&theme::ThemeController::instance(), signal, this, [this] { dress(); });
        }

        QWidget* closeButton() const { return m_close; }

        QSize sizeHint() const override
        {
            QFontMetrics const metrics(theme::fontFor(theme::captionMediumTextStyle()));
            return QSize(std::clamp(30 + metrics.horizontalAdvance(m_title) + 32, 96, 200), 32);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            auto const& theme = theme::currentTheme();
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QRectF const box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            QPainterPath path;
            path.addRoundedRect(box, 8, 8);
            if (m_active) {
                painter.fillPath(path, theme.raisedSurface);
                painter.setPen(QPen(theme.scheme.outlineVariant, 1));
                painter.drawPath(path);
            }
            theme::InteractionStates states;
            if (underMouse())
                states |= theme::InteractionState::hovered;
            QColor const overlay = theme::interactiveOverlay(theme.scheme, states);
            if (overlay.alpha() > 0)
                painter.fillPath(path, overlay);
            QColor const ink = m_active ? theme.scheme.onSurface : theme.mutedText();
            theme::paintGlyph(painter, QRectF(10, (height() - 15) / 2.0, 15, 15), m_glyph, ink, 15);
            QFont const font = theme::fontFor(theme::captionMediumTextStyle().with(std::nullopt, m_active ? 600 : 500));
            painter.setFont(font);
            painter.setPen(ink);
            QRect const text(30, 0, width() - 30 - 30, height());
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                QFontMetrics(font).elidedText(m_title, Qt::ElideRight, text.width()));
            if (hasFocus() && theme::ThemeController::instance().highlightMode() == theme::FocusHighlightMode::keyboard)
                ui::paintFocusOutline(painter, rect(), 8);
        }

        bool event(QEvent* event) override
        {
            if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
                update();
            return QWidget::event(event);
        }

        void mouseReleaseEvent(QMouseEvent* event) override
        {
            if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
                m_onSelect();
        }

        void keyPressEvent(QKeyEvent* event) override
        {
            if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
                m_onSelect();
                return;
            }
            QWidget::keyPressEvent(event);
        }

    private:
        void dress()
        {
            dressGlyphButton(m_close, theme::currentTheme().mutedText());
            update();
        }

        QString m_title;
        theme::Glyph m_glyph;
        bool m_active;
        std::function<void()> m_onSelect;
        QToolButton* m_close = nullptr;
    };

} // namespace

DetailTabStrip::DetailTabStrip(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("detailTabStrip"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);
    if (m_options.leading)
        outer->addWidget(m_options.leading);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(36);
    auto* tabs = new QWidget(scroll);
    tabs->setAutoFillBackground(false);
    // The strip shows the surface behind it, not the scroll area's base colour.
    for (QWidget* layer : { static_cast<QWidget*>(scroll), scroll->viewport(), tabs }) {
        QPalette palette = layer->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Window, Qt::transparent);
        layer->setPalette(palette);
        layer->setAutoFillBackground(false);
    }
    m_row = new QHBoxLayout(tabs);
    m_row->setContentsMargins(0, 2, 0, 2);
    m_row->setSpacing(4);
    m_row->addStretch(1);
    scroll->setWidget(tabs);
    outer->addWidget(scroll, 1);
    auto* add = glyphButton(theme::Glyph::add, m_options.newTabTooltip, 18, this);
    add->setFixedSize(32, 32);
    connect(add, &QToolButton::clicked, this, [this] {
        if (m_options.onNewTab)
            m_options.onNewTab();
    });
    m_newTab = add;
    outer->addWidget(add);
    auto const dress = [add] { dressGlyphButton(add, theme::currentTheme().mutedText()); };
    dress();
    connect(&theme::ThemeController::instance(), &theme::ThemeController::themeChanged, this, dress);
}

void DetailTabStrip::setTabs(QList<DetailTab> const& tabs, std::optional<QString> const& activeId)
{
    m_tabs = tabs;
    m_activeIndex = 0;
    for (int i = 0; i < tabs.size(); ++i)
        if (activeId && tabId(tabs.at(i)) == *activeId) {
            m_activeIndex = i;
            break;
        }
    // Old tabs leave the row at once; they are deleted later because one of them may be
    // running the click that changed the tabs.
    for (QWidget* widget : std::as_const(m_tabWidgets)) {
        widget->hide();
        m_row->removeWidget(widget);
        widget->deleteLater();
    }
    m_tabWidgets.clear();
    for (int i = 0; i < tabs.size(); ++i) {
        QString const id = tabId(tabs.at(i));
        auto* tab = new StripTab(
            tabs.at(i), i == m_activeIndex,
            [this, id] {
                if (m_options.onSelect)
                    m_options.onSelect(id);
            },
            [this, id] {
                if (m_options.onClose)
                    m_options.onClose(id);
            },
            m_row->parentWidget());
        m_row->insertWidget(i, tab);
        m_tabWidgets.push_back(tab);
    }
}

QWidget* DetailTabStrip::tabAt(int index) const { return m_tabWidgets.value(index); }

QWidget* DetailTabStrip::closeButtonAt(int index) const
{
    auto* tab = static_cast<StripTab*>(m_tabWidgets.value(index));
    return tab ? tab->closeButton() : nullptr;
}

} // namespace tessarin::detail

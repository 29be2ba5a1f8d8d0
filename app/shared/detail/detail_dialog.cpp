#include "app/shared/detail/detail_dialog.h"

#include "app/platform/async/fire_and_forget.h"
#include "app/platform/overlay/overlay_host.h"
#include "app/platform/overlay/route_frame.h"
#include "app/platform/router/router.h"
#include "app/shared/detail/detail_tab_strip.h"
#include "app/shared/detail/detail_tabs.h"
#include "app/shared/detail/detail_views.h"
#include "app/shared/theme/glyphs.h"
#include "app/shared/theme/interaction.h"
#include "app/shared/theme/theme_controller.h"

#include <QApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessarin::detail {

namespace {

    Q_LOGGING_CATEGORY(lcDetailDialog, "tessarin.detail_dialog")

    // The dialog on screen, if any: one at a time.
    QPointer<overlay::OverlayRoute>& shownRoute()
    {
        static QPointer<overlay::OverlayRoute> route;
        return route;
    }
    bool& showing()
    {
        static bool flag = false;
        return flag;
    }

    constexpr double kDialogRadius = theme::roundDialog;
    constexpr int kMaxWidth = 760;
    QMargins const kInsets(12, 16, 12, 16);

    bool focusInEditableText()
    {
        QWidget* focus = QApplication::focusWidget();
        if (auto* line = qobject_cast<QLineEdit*>(focus))
            return !line->isReadOnly();
        if (auto* text = qobject_cast<QTextEdit*>(focus))
            return !text->isReadOnly();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
            return !plain->isReadOnly();
        return false;
    }

    // The close button: 36 x 36, corners 8, outlineVariant border on surfaceContainerHighest.
    class DialogCloseButton final : public QToolButton {
    public:
        explicit DialogCloseButton(QWidget* parent)
            : QToolButton(parent)
        {
            setObjectName(QStringLiteral("detailDialogClose"));
            setFixedSize(36, 36);
            setToolTip(QString::fromLatin1(kCloseDetailsText));
            setAccessibleName(QString::fromLatin1(kCloseDetailsText));
            setCursor(Qt::PointingHandCursor);
            for (auto signal : { &theme::ThemeController::themeChanged, &theme::ThemeController::highlightModeChanged })
                connect(&theme::ThemeController::instance(), signal, this, qOverload<>(&QWidget::update));
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            auto const& theme = theme::currentTheme();
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QRectF const box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            painter.setPen(QPen(theme.scheme.outlineVariant, 1));
            painter.setBrush(theme.scheme.surfaceContainerHighest);
            painter.drawRoundedRect(box, 8, 8);
            theme::InteractionStates states;
            if (isDown())
                states |= theme::InteractionState::pressed;
            if (underMouse())
                states |= theme::InteractionState::hovered;
            QColor const overlay = theme::interactiveOverlay(theme.scheme, states);
            if (overlay.alpha() > 0) {
                QPainterPath path;
                path.addRoundedRect(box, 8, 8);
                painter.fillPath(path, overlay);
            }
            theme::paintGlyph(painter, QRectF(rect()), theme::Glyph::close, theme.scheme.onSurfaceVariant, 18);
            if (hasFocus()
                && theme::ThemeController::instance().highlightMode() == theme::FocusHighlightMode::keyboard) {
                painter.setPen(QPen(theme::focusRingColor(theme.scheme), theme::focusRingWidth));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
            }
        }
    };

} // namespace

bool detailDialogShowing() { return showing(); }

overlay::OverlayRoute* detailDialogRoute() { return shownRoute().data(); }

QCoro::Task<> showDetailDialog(QPointer<QWidget> context)
{
    if (showing() || !context)
        co_return;
    auto* container = state::ProviderContainer::of(context);
    if (!container || !container->read(detailTabsControllerProvider).activeTab())
        co_return;
    QPointer<state::ProviderContainer> owner(container);
    showing() = true;
    std::exception_ptr failure;
    try {
        auto* host = overlay::OverlayHost::of(context);
        if (!host)
            host = overlay::OverlayHost::install(context->window());
        overlay::DialogOptions options;
        options.name = QString::fromLatin1(kDetailRouteName);
        options.barrierDismissible = true;
        options.insets = kInsets;
        options.maxWidth = kMaxWidth;
        options.fillWidth = true;
        auto* route = host->showDialog(new DetailDialogContent(*container), options);
        shownRoute() = route;
        co_await route->closedResult();
    } catch (...) {
        failure = std::current_exception();
    }
    // However the dialog ended, the tabs end with it.
    showing() = false;
    shownRoute() = nullptr;
    if (owner)
        owner->notifier(detailTabsControllerProvider).closeAll();
    if (failure)
        std::rethrow_exception(failure);
}

void startDetailDialog(QWidget* context)
{
    async::fireAndForget(showDetailDialog(context), lcDetailDialog, QStringLiteral("Could not show the detail dialog"));
}

DetailDialogContent::DetailDialogContent(state::ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(&container)
{
    setObjectName(QStringLiteral("detailDialog"));
    setAccessibleName(QStringLiteral("Details"));
    // Takes the focus for its chords but is skipped by Tab.
    setFocusPolicy(Qt::ClickFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    auto* close = new DialogCloseButton(this);
    m_close = close;
    connect(close, &QToolButton::clicked, this, [this] {
        if (auto* route = detailDialogRoute())
            route->pop();
    });
    auto* closeHolder = new QWidget(this);
    auto* closeRow = new QHBoxLayout(closeHolder);
    closeRow->setContentsMargins(6, 0, 6, 0);
    closeRow->addWidget(close);
    DetailTabStrip::Options options;
    options.onSelect = [this](QString const& id) {
        if (m_container)
            m_container->notifier(detailTabsControllerProvider).select(id);
    };
    options.onClose = [this](QString const& id) {
        if (m_container)
            m_container->notifier(detailTabsControllerProvider).close(id);
    };
    options.onNewTab = [this] {
        if (m_container)
            m_container->notifier(detailTabsControllerProvider).open(StartDetailTab {});
    };
    options.newTabTooltip = QString::fromLatin1(kNewPanelTabText);
    options.leading = closeHolder;
    m_strip = new DetailTabStrip(options, this);
    column->addWidget(m_strip);
    auto* divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("detailDivider"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    column->addWidget(divider);
    m_viewHost = new QWidget(this);
    auto* viewLayout = new QVBoxLayout(m_viewHost);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_viewHost, 1);
    auto const dressDivider = [divider] {
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, theme::withOpacity(theme::currentTheme().scheme.outlineVariant, 25));
        divider->setPalette(palette);
    };
    dressDivider();
    connect(&theme::ThemeController::instance(), &theme::ThemeController::themeChanged, this, [this, dressDivider] {
        dressDivider();
        update();
    });

    bindChords();
    m_consumer = new state::Consumer(this, container);
    m_consumer->listen(
        detailTabsControllerProvider, [this](DetailTabsState const* previous, DetailTabsState const& next) {
            bool const emptied = next.tabs.isEmpty() && previous && !previous->tabs.isEmpty();
            rebuild();
            // Closing the last tab closes the dialog, after this turn and only while on top.
            if (emptied)
                QTimer::singleShot(0, this, [this] { popIfCurrent(); });
        });
    rebuild();

    // Navigation while the dialog is on top closes it.
    QTimer::singleShot(0, this, [this] {
        if (auto* router = router::Router::of(this))
            connect(router, &router::Router::changed, this,
                [this] { QTimer::singleShot(0, this, [this] { popIfCurrent(); }); });
    });
}

void DetailDialogContent::bindChords()
{
    auto const bind = [this](QList<QKeySequence> const& chords, bool repeat, std::function<void()> action) {
        for (QKeySequence const& chord : chords) {
            auto* shortcut = new QShortcut(chord, this);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            shortcut->setAutoRepeat(repeat);
            connect(shortcut, &QShortcut::activated, this, action);
        }
    };
    auto const controller = [this]() -> DetailTabsController* {
        return m_container ? &m_container->notifier(detailTabsControllerProvider) : nullptr;
    };
    // Cmd is the Meta key here; both forms are bound, as the shell binds them.
    bind({ QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::META | Qt::Key_W) }, false, [controller] {
        if (auto* c = controller())
            c->closeActive();
    });
    bind({ QKeySequence(Qt::META | Qt::Key_T) }, false, [controller] {
        if (auto* c = controller())
            c->open(StartDetailTab {});
    });
    // Ctrl+T leaves editable text alone.
    bind({ QKeySequence(Qt::CTRL | Qt::Key_T) }, false, [controller] {
        if (focusInEditableText())
            return;
        if (auto* c = controller())
            c->open(StartDetailTab {});
    });
    bind({ QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown),
             QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_BraceRight),
             QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_BracketRight),
             QKeySequence(Qt::META | Qt::ALT | Qt::Key_Right) },
        true, [controller] {
            if (auto* c = controller())
                c->cycle(1);
        });
    bind(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_PageUp),
            QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_BraceLeft),
            QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_BracketLeft), QKeySequence(Qt::META | Qt::ALT | Qt::Key_Left) },
        true, [controller] {
            if (auto* c = controller())
                c->cycle(-1);
        });
}

double DetailDialogContent::heightFactor() const
{
    if (!m_container)
        return 0.75;
    DetailTabsState const state = m_container->read(detailTabsControllerProvider);
    DetailTab const* active = state.activeTab();
    if (!active)
        return 0.75;
    return clampDialogHeightFactor(detailPanelSizeDialogHeightFactor(panelSizeForTab(*active)));
}

QSize DetailDialogContent::sizeHint() const
{
    QWidget const* window = this->window();
    int const available = window && window != this ? window->height() - kInsets.top() - kInsets.bottom() : 600;
    int const width = window && window != this ? std::min(kMaxWidth, window->width() - kInsets.left() - kInsets.right())
                                               : kMaxWidth;
    return QSize(width, int(std::floor(available * heightFactor())));
}

void DetailDialogContent::rebuild()
{
    if (!m_container)
        return;
    DetailTabsState const state = m_container->read(detailTabsControllerProvider);
    m_strip->setTabs(state.tabs, state.activeId);
    DetailTab const* active = state.activeTab();
    QString const activeId = active ? tabId(*active) : QString();
    // Only the active tab's view is built; switching tabs builds the new one afresh.
    if (activeId != m_viewTabId || !active) {
        if (m_view) {
            m_view->hide();
            m_view->deleteLater();
            m_view = nullptr;
        }
        m_viewTabId = activeId;
        if (active) {
            m_view = buildDetailTabView(*active, true);
            m_viewHost->layout()->addWidget(m_view);
        }
    }
    updateGeometry();
    if (auto* frame = qobject_cast<overlay::RouteFrame*>(parentWidget()))
        frame->relayout();
    // A closed tab may have held the focus; the dialog keeps it so its chords still work.
    QWidget* focus = QApplication::focusWidget();
    if (isVisible() && (!focus || !isAncestorOf(focus) || !focus->isVisible()))
        setFocus(Qt::OtherFocusReason);
}

void DetailDialogContent::popIfCurrent()
{
    auto* route = detailDialogRoute();
    if (route && route->isCurrent() && route->content() == this)
        route->pop();
}

void DetailDialogContent::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Gives the dialog the focus for its chords unless a control inside already has it.
    QTimer::singleShot(0, this, [this] {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !isAncestorOf(focus))
            setFocus(Qt::OtherFocusReason);
    });
}

void DetailDialogContent::paintEvent(QPaintEvent*)
{
    auto const& theme = theme::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kDialogRadius, kDialogRadius);
    painter.fillPath(path, theme.overlaySurface);
}

} // namespace tessarin::detail

#include "app/shared/ui/app_context_menu.h"

#include "app/platform/async/fire_and_forget.h"
#include "app/shared/theme/text_styles.h"
#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui/app_snack.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoroSignal>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tessarin::ui {

namespace {

    Q_LOGGING_CATEGORY(lcContextMenu, "tessarin.context_menu")

    // Native menu and selection entries run their actions without waiting for them.
    void runDetached(AppMenuItem const& entry)
    {
        if (entry.action)
            entry.action();
        if (entry.asyncAction)
            async::fireAndForget(entry.asyncAction(), lcContextMenu, QStringLiteral("A menu action failed"));
    }

    // The in-app list menu: rows 48 high with an 18 px icon slot, an 8 px gap and the
    // label; destructive rows in the error colour.
    class ListMenu final : public QWidget {
        Q_OBJECT

    public:
        explicit ListMenu(AppMenuEntries const& entries, QWidget* parent)
            : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
            , m_entries(entries)
        {
            setAttribute(Qt::WA_TranslucentBackground);
            setMouseTracking(true);
            setFocusPolicy(Qt::StrongFocus);
            setAccessibleName(QStringLiteral("Menu"));
            QFontMetrics const metrics(theme::fontFor(theme::bodyMediumTextStyle()));
            int width = 112;
            for (auto const& entry : m_entries)
                width = std::max(width, 16 + 18 + 8 + metrics.horizontalAdvance(entry.label) + 16);
            resize(std::min(width, 420), int(m_entries.size()) * kRow + 2 * kPad);
        }

        int hovered() const { return m_hovered; }

    signals:
        void finished(int index);

    protected:
        void paintEvent(QPaintEvent*) override
        {
            auto const& theme = theme::currentTheme();
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(theme.scheme.outlineVariant, 1));
            painter.setBrush(theme.raisedSurface);
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::roundSupa, theme::roundSupa);
            painter.setFont(theme::fontFor(theme::bodyMediumTextStyle()));
            for (int i = 0; i < m_entries.size(); ++i) {
                auto const& entry = m_entries.at(i);
                QRect const row(1, kPad + i * kRow, width() - 2, kRow);
                if (i == m_hovered)
                    painter.fillRect(row, theme::interactiveOverlay(theme.scheme, theme::InteractionState::hovered));
                QColor const ink = entry.destructive ? theme.scheme.error : theme.scheme.onSurface;
                QRectF const icon(row.left() + 15, row.center().y() - 9, 18, 18);
                if (entry.icon)
                    theme::paintGlyph(painter, icon, *entry.icon, ink, 18);
                painter.setPen(ink);
                painter.drawText(row.adjusted(15 + 18 + 8, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft,
                    painter.fontMetrics().elidedText(entry.label, Qt::ElideRight, row.width() - 53));
            }
        }

        void mouseMoveEvent(QMouseEvent* event) override
        {
            int const index = indexAt(event->position().toPoint());
            if (index != m_hovered) {
                m_hovered = index;
                update();
            }
        }

        void mouseReleaseEvent(QMouseEvent* event) override
        {
            if (!rect().contains(event->position().toPoint())) {
                finish(-1);
                return;
            }
            int const index = indexAt(event->position().toPoint());
            if (index >= 0)
                finish(index);
        }

        void keyPressEvent(QKeyEvent* event) override
        {
            int const count = int(m_entries.size());
            switch (event->key()) {
            case Qt::Key_Down:
                m_hovered = count ? (m_hovered + 1) % count : -1;
                update();
                return;
            case Qt::Key_Up:
                m_hovered = count ? (m_hovered <= 0 ? count - 1 : m_hovered - 1) : -1;
                update();
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                if (m_hovered >= 0)
                    finish(m_hovered);
                return;
            case Qt::Key_Escape:
                finish(-1);
                return;
            default:
                QWidget::keyPressEvent(event);
            }
        }

        void hideEvent(QHideEvent* event) override
        {
            QWidget::hideEvent(event);
            finish(-1);
        }

    private:
        static constexpr int kRow = 48;
        static constexpr int kPad = 4;

        int indexAt(QPoint point) const
        {
            int const index = (point.y() - kPad) / kRow;
            return point.y() >= kPad && index < m_entries.size() ? index : -1;
        }

        void finish(int index)
        {
            if (m_done)
                return;
            m_done = true;
            hide();
            emit finished(index);
        }

        AppMenuEntries m_entries;
        int m_hovered = -1;
        bool m_done = false;
    };

    void fillNative(QMenu* menu, AppMenuEntries const& entries)
    {
        auto const& theme = theme::currentTheme();
        for (auto const& entry : entries) {
            QColor const ink = entry.destructive ? theme.scheme.error : theme.scheme.onSurface;
            QIcon const icon = entry.icon ? theme::glyphIcon(*entry.icon, ink) : QIcon();
            if (!entry.subEntries.isEmpty()) {
                QMenu* sub = menu->addMenu(icon, entry.label);
                fillNative(sub, entry.subEntries);
                continue;
            }
            QAction* action = menu->addAction(icon, entry.label);
            action->setEnabled(true);
            action->setProperty("destructive", entry.destructive);
            QObject::connect(action, &QAction::triggered, action, [entry] { runDetached(entry); });
        }
    }

    void appendEntries(QMenu* menu, AppMenuEntries const& entries)
    {
        for (auto const& entry : entries) {
            QAction* action = menu->addAction(entry.label);
            QObject::connect(action, &QAction::triggered, action, [entry] { runDetached(entry); });
        }
    }

} // namespace

AppMenuEntries AppContextMenu::flatten(AppMenuEntries const& entries)
{
    AppMenuEntries flat;
    for (auto const& entry : entries) {
        if (entry.subEntries.isEmpty())
            flat.push_back(entry);
        else
            flat.append(flatten(entry.subEntries));
    }
    return flat;
}

QMargins AppContextMenu::positionFor(QWidget const* anchor)
{
    QWidget const* window = anchor ? anchor->window() : nullptr;
    if (!anchor || !window || anchor->size().isEmpty() || window->size().isEmpty())
        return QMargins(100, 400, 100, 0);
    QPoint const topLeft = anchor->mapTo(window, QPoint(0, 0));
    QPoint const bottomRight = anchor->mapTo(window, QPoint(anchor->width(), anchor->height()));
    return QMargins(topLeft.x(), topLeft.y(), window->width() - bottomRight.x(), window->height() - bottomRight.y());
}

QCoro::Task<std::optional<int>> AppContextMenu::choose(AppMenuEntries entries, std::optional<int> index)
{
    if (!index || *index < 0 || *index >= entries.size())
        co_return std::nullopt;
    auto const& entry = entries.at(*index);
    if (entry.action)
        entry.action();
    if (entry.asyncAction)
        co_await entry.asyncAction();
    co_return index;
}

QCoro::Task<std::optional<int>> AppContextMenu::showMaterial(QWidget* context, QWidget* anchor, AppMenuEntries entries)
{
    AppMenuEntries const flat = flatten(entries);
    if (flat.isEmpty())
        co_return std::nullopt;
    QWidget* window = anchor ? anchor->window() : (context ? context->window() : nullptr);
    QPointer<ListMenu> menu = new ListMenu(flat, window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QMargins const position = positionFor(anchor);
    QPoint const origin = window ? window->mapToGlobal(QPoint(position.left(), 0)) : QPoint(position.left(), 0);
    int const top = window ? window->height() - position.bottom() : position.top();
    menu->move(origin.x(), (window ? window->mapToGlobal(QPoint(0, top)).y() : top));
    menu->show();
    menu->setFocus();
    int const chosen = co_await qCoro(menu.data(), &ListMenu::finished);
    if (menu)
        menu->deleteLater();
    co_return co_await choose(flat, chosen >= 0 ? std::optional(chosen) : std::nullopt);
}

void AppContextMenu::wrap(QWidget* child, AppMenuBuilder builder)
{
    if (!child)
        return;
    child->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(child, &QWidget::customContextMenuRequested, child, [child, builder](QPoint const& at) {
        AppMenuEntries const entries = builder ? builder() : AppMenuEntries();
        if (entries.isEmpty())
            return;
        QMenu* menu = buildNative(entries, child);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(child->mapToGlobal(at));
    });
}

QMenu* AppContextMenu::buildNative(AppMenuEntries const& entries, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    fillNative(menu, entries);
    return menu;
}

void AppContextMenu::copyText(QWidget* context, QString const& text, QString const& message)
{
    if (text.trimmed().isEmpty())
        return;
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    if (context)
        AppSnack::show(context, message);
}

void AppContextMenu::selectionToolbar(QWidget* textWidget, AppMenuBuilder builder)
{
    if (!textWidget)
        return;
    textWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        textWidget, &QWidget::customContextMenuRequested, textWidget, [textWidget, builder](QPoint const& at) {
            QMenu* menu = nullptr;
            if (auto* line = qobject_cast<QLineEdit*>(textWidget))
                menu = line->createStandardContextMenu();
            else if (auto* rich = qobject_cast<QTextEdit*>(textWidget))
                menu = rich->createStandardContextMenu(at);
            else if (auto* plain = qobject_cast<QPlainTextEdit*>(textWidget))
                menu = plain->createStandardContextMenu(at);
            else
                menu = new QMenu(textWidget);
            AppMenuEntries const entries = builder ? builder() : AppMenuEntries();
            if (!entries.isEmpty()) {
                menu->addSeparator();
                appendEntries(menu, entries);
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(textWidget->mapToGlobal(at));
        });
}

} // namespace tessarin::ui

#include "app_context_menu.moc"

// The App's generic offscreen page driver:
//
//   page LOCATION [--window WxH] [--shot FILE.png] [--do ACTION]...
//
// runs the whole App offscreen (with the common options of app_environment.h first: the
// data folder and outside addresses) at the location, and after settling and after each
// action prints what is visible as lines: location …, text "…", button "…",
// field "…"="…", dialog NAME, snack "…". Actions: click:TEXT, type:LABEL=TEXT,
// key:SEQUENCE, wait:MS, resize:WxH, go:LOCATION. --shot saves a picture of the window
// after the last action.

#include "app_environment.h"
#include "family.h"

#include "app/core/shell/root_view.h"
#include "app/core/shell/startup.h"
#include "app/platform/overlay/overlay_host.h"
#include "app/platform/router/router.h"
#include "app/shared/ui/elided_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>

namespace tessarin::probe {

namespace {

    void settle(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        do
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        while (timer.elapsed() < ms);
    }

    QString quoted(QString text)
    {
        return QLatin1Char('"') + text.replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('"');
    }

    QString buttonName(QAbstractButton const* button)
    {
        if (!button->text().isEmpty())
            return button->text();
        if (!button->accessibleName().isEmpty())
            return button->accessibleName();
        return button->toolTip();
    }

    QString fieldName(QLineEdit const* field)
    {
        return field->accessibleName().isEmpty() ? field->placeholderText() : field->accessibleName();
    }

    // What a person sees, in the order of the widget tree.
    void describe(QWidget const* widget, QStringList& lines)
    {
        if (!widget->isVisible())
            return;
        if (auto const* button = qobject_cast<QAbstractButton const*>(widget)) {
            if (!buttonName(button).isEmpty())
                lines << QStringLiteral("button ") + quoted(buttonName(button));
            return;
        }
        if (auto const* field = qobject_cast<QLineEdit const*>(widget)) {
            lines << QStringLiteral("field %1=%2").arg(quoted(fieldName(field)), quoted(field->text()));
            return;
        }
        if (auto const* label = qobject_cast<QLabel const*>(widget)) {
            if (!label->text().isEmpty())
                lines << QStringLiteral("text ") + quoted(label->text());
        } else if (auto const* text = qobject_cast<ui::ElidedText const*>(widget)) {
            if (!text->text().isEmpty())
                lines << QStringLiteral("text ") + quoted(text->text());
        }
        for (QObject const* child : widget->children())
            if (auto const* sub = qobject_cast<QWidget const*>(child); sub && !sub->isWindow())
                describe(sub, lines);
    }

    void printPage(QMainWindow const& window, shell::TessarinRootView const* root)
    {
        printLine(QStringLiteral("location ") + (root ? root->router().location().toString() : QStringLiteral("none")));
        QStringList lines;
        describe(&window, lines);
        for (QString const& line : lines)
            printLine(line);
        if (auto* host = overlay::OverlayHost::of(&window)) {
            for (auto* route : host->routes())
                printLine(QStringLiteral("dialog ")
                    + (route->name().isEmpty() ? QStringLiteral("(unnamed)") : route->name()));
            if (auto* message = host->currentMessage())
                printLine(QStringLiteral("snack ") + quoted(message->options().text));
        }
    }

    template <typename T> T* findVisible(QWidget* root, std::function<bool(T*)> const& matches)
    {
        for (T* candidate : root->findChildren<T*>())
            if (candidate->isVisible() && matches(candidate))
                return candidate;
        return nullptr;
    }

    std::optional<QSize> parseSize(QString const& text)
    {
        auto const parts = text.split(u'x');
        bool okW = false, okH = false;
        if (parts.size() == 2) {
            int const w = parts[0].toInt(&okW);
            int const h = parts[1].toInt(&okH);
            if (okW && okH && w > 0 && h > 0 && w <= 8192 && h <= 8192)
                return QSize(w, h);
        }
        return std::nullopt;
    }

    // Runs one action; the error text when it cannot.
    std::optional<QString> perform(QString const& action, QMainWindow& window, shell::TessarinRootView* root)
    {
        QString const kind = action.section(u':', 0, 0);
        QString const value = action.section(u':', 1);
        if (kind == u"click") {
            if (auto* button
                = findVisible<QAbstractButton>(&window, [&](QAbstractButton* b) { return buttonName(b) == value; })) {
                button->click();
                return std::nullopt;
            }
            if (auto* widget
                = findVisible<QWidget>(&window, [&](QWidget* w) { return w->accessibleName() == value; })) {
                QPointF const at = QRectF(widget->rect()).center();
                QMouseEvent press(
                    QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
                QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, {}, {});
                QApplication::sendEvent(widget, &press);
                QApplication::sendEvent(widget, &release);
                return std::nullopt;
            }
            return QStringLiteral("nothing to click named %1").arg(value);
        }
        if (kind == u"type") {
            QString const label = value.section(u'=', 0, 0);
            auto* field = findVisible<QLineEdit>(&window, [&](QLineEdit* f) { return fieldName(f) == label; });
            if (!field)
                return QStringLiteral("no field named %1").arg(label);
            field->setFocus();
            field->setText(value.section(u'=', 1));
            return std::nullopt;
        }
        if (kind == u"key") {
            QKeySequence const sequence(value);
            if (sequence.isEmpty())
                return QStringLiteral("not a key sequence: %1").arg(value);
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
            QKeyCombination const combination = sequence[0];
            QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
            QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
            return std::nullopt;
        }
        if (kind == u"wait") {
            bool ok = false;
            int const ms = value.toInt(&ok);
            if (!ok || ms < 0 || ms > 60'000)
                return QStringLiteral("wait takes 0 to 60000 ms");
            settle(ms);
            return std::nullopt;
        }
        if (kind == u"resize") {
            auto const size = parseSize(value);
            if (!size)
                return QStringLiteral("resize takes WxH");
            window.resize(*size);
            return std::nullopt;
        }
        if (kind == u"go") {
            if (!root)
                return QStringLiteral("the App did not start");
            root->router().go(value);
            return std::nullopt;
        }
        return QStringLiteral("unknown action %1").arg(action);
    }

} // namespace

int runPage(QStringList const& input)
{
    QStringList args = input;
    auto environment = AppEnvironment::take(args);
    if (!environment)
        return exitUsage;
    QStringList actions;
    while (true) {
        auto action = takeOption(args, QStringLiteral("--do"));
        if (!action)
            return failWith(action.error());
        if (!*action)
            break;
        actions << **action;
    }
    auto windowSize = takeOption(args, QStringLiteral("--window"));
    auto shot = takeOption(args, QStringLiteral("--shot"));
    if (!windowSize || !shot)
        return failWith(!windowSize ? windowSize.error() : shot.error());
    if (args.size() != 1)
        return usageOf("page");
    std::optional<QSize> size = QSize(1280, 800);
    if (*windowSize && !(size = parseSize(**windowSize)))
        return failWith(QStringLiteral("--window takes WxH"));
    environment->startWidgets();
    QMainWindow window;
    auto* root = shell::startApplication(window);
    window.resize(*size);
    settle(300);
    if (root)
        root->router().go(args[0]);
    settle(400);
    printPage(window, root);
    for (QString const& action : actions) {
        if (auto const error = perform(action, window, root))
            return failWith(*error);
        settle(300);
        printLine(QStringLiteral("after ") + action);
        printPage(window, root);
    }
    if (*shot && !window.grab().save(**shot))
        return failWith(QStringLiteral("cannot write %1").arg(**shot));
    return 0;
}

} // namespace tessarin::probe

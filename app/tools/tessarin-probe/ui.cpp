// The shared controls family of tessarin-probe, offscreen:
//
//   ui grab CONTROL [--theme light|dark] [--state STATE] [--width W] [--window-width W] --out FILE.png
//        renders one control (or "gallery": all of them) inside a padded host and prints
//        control=X,Y,W,H (and child=X,Y,W,H for wrappers) in the picture's coordinates
//   ui pixel FILE X Y            the pixel as #AARRGGBB
//   ui font STYLE                the resolved family, fixedPitch and pixelSize of a text style
//   ui menu ENTRIES.json [--native] [--choose N]
//        the in-app rows (title, value, enabled) or the native menu tree, and what ran
//   ui snack KIND [--action] --window-width W
//        the message's width, margins and display time
//
// STATE is idle, hover, pressed, focus-key, focus-pointer, disabled or loading.

#include "family.h"

#include "app/platform/async/manual_clock.h"
#include "app/platform/overlay/overlay_host.h"
#include "app/platform/values/json.h"
#include "app/shared/models/models.h"
#include "app/shared/regulation_open/read_pdf_button.h"
#include "app/shared/theme/fonts.h"
#include "app/shared/theme/text_styles.h"
#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui/app_button.h"
#include "app/shared/ui/app_card.h"
#include "app/shared/ui/app_context_menu.h"
#include "app/shared/ui/app_input.h"
#include "app/shared/ui/app_snack.h"
#include "app/shared/ui/elided_text.h"
#include "app/shared/ui/feedback.h"
#include "app/shared/ui/focus_ring.h"
#include "app/shared/ui/interaction_wrappers.h"
#include "app/shared/ui/sidebar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <functional>

namespace tessarin::probe {

namespace {

    using values::Json;

    struct Made {
        QWidget* control = nullptr; // what the picture is about
        QWidget* child = nullptr; // the wrapped child of a wrapper
        QWidget* focusTarget = nullptr; // what takes the focus (the control when none)
    };

    QLabel* plainLabel(QString const& text)
    {
        auto* label = new QLabel(text);
        label->setFont(theme::fontFor(theme::bodyMediumTextStyle()));
        return label;
    }

    ui::AppButtonVariant buttonVariant(QString const& name)
    {
        if (name == u"secondary")
            return ui::AppButtonVariant::secondary;
        if (name == u"outline")
            return ui::AppButtonVariant::outline;
        if (name == u"ghost")
            return ui::AppButtonVariant::ghost;
        if (name == u"destructive")
            return ui::AppButtonVariant::destructive;
        return ui::AppButtonVariant::primary;
    }

    ui::AppBadgeVariant badgeVariant(QString const& name)
    {
        if (name == u"secondary")
            return ui::AppBadgeVariant::secondary;
        if (name == u"destructive")
            return ui::AppBadgeVariant::destructive;
        if (name == u"success")
            return ui::AppBadgeVariant::success;
        return ui::AppBadgeVariant::defaultVariant;
    }

    // One control by name ("AppButton:outline" names a variant); none for an unknown name.
    std::optional<Made> makeControl(QString const& request, QString const& state)
    {
        QString const name = request.section(u':', 0, 0);
        QString const variant = request.section(u':', 1);
        bool const disabled = state == u"disabled";
        auto const noop = [] {};
        if (name == u"AppButton") {
            ui::AppButton::Options options;
            options.text = variant.isEmpty() ? QStringLiteral("Continue") : variant.left(1).toUpper() + variant.mid(1);
            options.variant = buttonVariant(variant);
            if (!disabled)
                options.onPressed = noop;
            options.loading = state == u"loading";
            return Made { new ui::AppButton(options) };
        }
        if (name == u"AppCard") {
            ui::AppCard::Options options;
            if (variant == u"tap")
                options.onTap = noop;
            auto* content = plainLabel(QStringLiteral("Undang-Undang Nomor 1 Tahun 2023"));
            return Made { new ui::AppCard(content, options) };
        }
        if (name == u"AppBadge")
            return Made { new ui::AppBadge(
                variant.isEmpty() ? QStringLiteral("Berlaku") : variant, badgeVariant(variant)) };
        if (name == u"AppInput") {
            ui::AppInput::Options options;
            options.label = QStringLiteral("E-mail");
            options.hint = QStringLiteral("you@example.com");
            options.suffixIcon = theme::Glyph::visibility;
            options.onSuffix = noop;
            options.enabled = !disabled;
            auto* input = new ui::AppInput(options);
            if (variant == u"error")
                input->setErrorText(QStringLiteral("Enter a valid e-mail address"));
            return Made { input, nullptr, input->field() };
        }
        if (name == u"HoverHighlight") {
            auto* child = plainLabel(QStringLiteral("Hover me"));
            child->setContentsMargins(12, 8, 12, 8);
            ui::HoverHighlight::Options options;
            options.enabled = !disabled;
            options.hoverBorder = theme::BorderSide { theme::currentTheme().scheme.outlineVariant, 1 };
            return Made { new ui::HoverHighlight(child, options), child };
        }
        if (name == u"FocusableTap") {
            auto* child = plainLabel(QStringLiteral("Open"));
            child->setContentsMargins(12, 8, 12, 8);
            return Made { new ui::FocusableTap(child, QStringLiteral("Open")), child };
        }
        if (name == u"FocusRing") {
            auto* holder = new QWidget;
            auto* layout = new QHBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* child = new QLineEdit(QStringLiteral("Ringed field"));
            layout->addWidget(child);
            ui::FocusRing::wrap(child, 8);
            return Made { holder, child, child };
        }
        if (name == u"SidebarNavTile")
            return Made { new ui::SidebarNavTile(QStringLiteral("Beranda"), theme::Glyph::home, theme::Glyph::home,
                variant == u"selected", noop, QStringLiteral("Beranda")) };
        if (name == u"SidebarListTile") {
            ui::SidebarListTile::Item item;
            item.icon = theme::Glyph::description;
            item.title = QStringLiteral("Peraturan Pemerintah 5/2021");
            item.subtitle = QStringLiteral("Perizinan berusaha berbasis risiko");
            item.selected = variant == u"selected";
            item.onTap = noop;
            return Made { new ui::SidebarListTile(item) };
        }
        if (name == u"SidebarSectionHeader")
            return Made { new ui::SidebarSectionHeader(QStringLiteral("Collections")) };
        if (name == u"SidebarGroupLabel")
            return Made { new ui::SidebarGroupLabel(QStringLiteral("Today"), variant != u"later") };
        if (name == u"SidebarEmptyState")
            return Made { new ui::SidebarEmptyState(theme::Glyph::inbox, QStringLiteral("No chats yet"),
                QStringLiteral("Start a conversation to see it here.")) };
        if (name == u"SidebarLoading")
            return Made { new ui::SidebarLoading };
        if (name == u"AppSkeleton")
            return Made { new ui::AppSkeleton(std::nullopt, 16) };
        if (name == u"AppSeparator")
            return Made { new ui::AppSeparator };
        if (name == u"AppTableLeading")
            return Made { new ui::AppTableLeading };
        if (name == u"ExpandableText")
            return Made { new ui::ExpandableText(variant == u"short"
                    ? QStringLiteral("-")
                    : QStringLiteral("Peraturan ini mengatur tentang "
                                     "penyelenggaraan perizinan berusaha "
                                     "berbasis risiko, yang meliputi "
                                     "pengaturan norma, standar, prosedur "
                                     "dan kriteria, serta pengawasan "
                                     "terhadap pelaku usaha di seluruh "
                                     "sektor."),
                theme::bodyMediumTextStyle()) };
        if (name == u"ErrorRetryWidget")
            return Made { new ui::ErrorRetryWidget(QStringLiteral("Could not load regulations."), noop) };
        if (name == u"EditorSaveButton")
            return Made { new ui::EditorSaveButton(variant != u"clean", noop) };
        if (name == u"AuthRetryPill")
            return Made { new ui::AuthRetryPill(noop, variant != u"wide") };
        if (name == u"ModelFreeBadge")
            return Made { ui::ModelFreeBadge() };
        if (name == u"ModelAuthBadge")
            return Made { ui::ModelAuthBadge(QStringLiteral("OAuth token")) };
        if (name == u"ModelInputBadge")
            return Made { ui::ModelInputBadge(variant != u"text") };
        if (name == u"ElidedText")
            return Made { new ui::ElidedText(QStringLiteral("A long sentence that will not fit on two lines of this "
                                                            "narrow box, so the second line ends with an ellipsis."),
                theme::bodyMediumTextStyle(), 2) };
        if (name == u"AppSnack") {
            // Room for the message, which the window shows at its bottom edge.
            auto* room = new QWidget;
            room->setMinimumHeight(140);
            return Made { room };
        }
        if (name == u"ReadPDFButton") {
            models::Regulation regulation;
            regulation.id = QStringLiteral("r1");
            regulation.abbr = QStringLiteral("UU 6/2023");
            return Made { new regulation_open::ReadPDFButton(regulation) };
        }
        return std::nullopt;
    }

    QStringList const& galleryNames()
    {
        static QStringList const names { "AppButton", "AppButton:secondary", "AppButton:outline", "AppButton:ghost",
            "AppButton:destructive", "AppCard:tap", "AppBadge", "AppBadge:secondary", "AppBadge:destructive",
            "AppBadge:success", "AppInput", "AppInput:error", "SidebarNavTile:selected", "SidebarNavTile",
            "SidebarListTile:selected", "SidebarListTile", "SidebarSectionHeader", "SidebarGroupLabel",
            "SidebarEmptyState", "SidebarLoading", "AppSeparator", "ExpandableText", "ErrorRetryWidget",
            "EditorSaveButton", "EditorSaveButton:clean", "AuthRetryPill", "ModelFreeBadge", "ModelAuthBadge",
            "ModelInputBadge", "ModelInputBadge:text", "AppTableLeading", "ReadPDFButton" };
        return names;
    }

    void applyState(Made const& made, QString const& state)
    {
        QWidget* target = made.focusTarget ? made.focusTarget : made.control;
        auto& controller = theme::ThemeController::instance();
        // Only the focus states show an outline; the others are pictures of pointer use.
        controller.setHighlightMode(theme::FocusHighlightMode::pointer);
        if (state == u"hover" || state == u"pressed") {
            QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
            QApplication::sendEvent(made.control, &enter);
            QHoverEvent hover(QEvent::HoverEnter, QPointF(4, 4), QPointF(4, 4), QPointF(-1, -1));
            QApplication::sendEvent(made.control, &hover);
            made.control->setAttribute(Qt::WA_UnderMouse, true);
        }
        if (state == u"pressed") {
            if (auto* button = qobject_cast<QAbstractButton*>(made.control))
                button->setDown(true);
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), made.control->mapToGlobal(QPointF(4, 4)),
                Qt::LeftButton, Qt::LeftButton, {});
            QApplication::sendEvent(made.control, &press);
        }
        if (state == u"focus-key" || state == u"focus-pointer") {
            target->setFocus(Qt::TabFocusReason);
            controller.setHighlightMode(
                state == u"focus-key" ? theme::FocusHighlightMode::keyboard : theme::FocusHighlightMode::pointer);
        }
    }

    // Lets animations reach their end.
    void settle(int ms = 450)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QString rectText(QRect const& r)
    {
        return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    int grab(QStringList args)
    {
        QHash<QString, QString> options;
        for (char const* option : { "--theme", "--state", "--width", "--window-width", "--out" }) {
            auto value = takeOption(args, QString::fromLatin1(option));
            if (!value)
                return failWith(value.error());
            if (*value)
                options.insert(QString::fromLatin1(option), **value);
        }
        if (args.size() != 1 || !options.contains("--out"))
            return usageOf("ui");
        QString const request = args[0];
        QString const state = options.value("--state", QStringLiteral("idle"));
        static QStringList const states { "idle", "hover", "pressed", "focus-key", "focus-pointer", "disabled",
            "loading" };
        if (!states.contains(state))
            return failWith(QStringLiteral("unknown state %1").arg(state));
        auto& controller = theme::ThemeController::instance();
        controller.install();
        controller.setDark(options.value("--theme", QStringLiteral("light")) == u"dark");
        int const windowWidth = options.value("--window-width", QStringLiteral("800")).toInt();
        int const width = options.value("--width", QStringLiteral("0")).toInt();

        QWidget window;
        window.setAutoFillBackground(true);
        window.setPalette(theme::ThemeController::paletteFor(controller.theme()));
        auto* column = new QVBoxLayout(&window);
        constexpr int pad = 24;
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(12);
        QStringList const names = request == u"gallery" ? galleryNames() : QStringList { request };
        std::vector<Made> made;
        for (QString const& name : names) {
            auto control = makeControl(name, state);
            if (!control)
                return failWith(QStringLiteral("unknown control %1").arg(name));
            if (width > 0)
                control->control->setFixedWidth(width);
            column->addWidget(
                control->control, 0, width > 0 || request == u"gallery" ? Qt::Alignment() : Qt::AlignLeft);
            made.push_back(*control);
        }
        column->addStretch(1);
        window.resize(windowWidth, std::max(column->sizeHint().height(), 80));
        window.show();
        settle(50);
        for (auto const& control : made)
            applyState(control, state);
        if (request.startsWith(u"AppSnack")) {
            QString const kind = request.section(u':', 1);
            ui::AppSnack::show(&window, QStringLiteral("Saved to your collection"),
                ui::AppSnackOptions { kind == u"error" ? ui::AppSnackKind::error
                        : kind == u"success"           ? ui::AppSnackKind::success
                                                       : ui::AppSnackKind::info });
        }
        settle();
        QImage const picture = window.grab().toImage();
        if (!picture.save(options.value("--out")))
            return failWith(QStringLiteral("cannot write %1").arg(options.value("--out")));
        if (made.size() == 1) {
            printLine(QStringLiteral("control=")
                + rectText(QRect(made[0].control->mapTo(&window, QPoint()), made[0].control->size())));
            if (made[0].child)
                printLine(QStringLiteral("child=")
                    + rectText(QRect(made[0].child->mapTo(&window, QPoint()), made[0].child->size())));
        }
        return 0;
    }

    int pixel(QStringList const& args)
    {
        if (args.size() != 3)
            return usageOf("ui");
        QImage const image(args[0]);
        if (image.isNull())
            return failWith(QStringLiteral("cannot read %1").arg(args[0]));
        int const x = args[1].toInt();
        int const y = args[2].toInt();
        if (!image.rect().contains(x, y))
            return failWith(QStringLiteral("%1,%2 lies outside the %3x%4 picture")
                                .arg(x)
                                .arg(y)
                                .arg(image.width())
                                .arg(image.height()));
        printLine(QStringLiteral("#%1").arg(image.pixel(x, y), 8, 16, QLatin1Char('0')).toUpper().replace(u'X', u'x'));
        return 0;
    }

    int font(QStringList const& args)
    {
        if (args.size() != 1)
            return usageOf("ui");
        auto const style = theme::textStyleNamed(args[0]);
        if (!style)
            return failWith(
                QStringLiteral("unknown text style %1 (one of %2)").arg(args[0], theme::textStyleNames().join(u", ")));
        theme::setUpAppFonts();
        QFontInfo const info(theme::fontFor(*style));
        printLine(QStringLiteral("family=%1").arg(info.family()));
        printLine(QStringLiteral("fixedPitch=%1").arg(info.fixedPitch() ? u"true" : u"false"));
        printLine(QStringLiteral("pixelSize=%1").arg(style->size));
        return 0;
    }

    std::optional<ui::AppMenuEntries> readEntries(Json const& list, QStringList& ran, QString const& prefix = {})
    {
        if (!list.is_array())
            return std::nullopt;
        ui::AppMenuEntries entries;
        for (auto const& item : list) {
            if (!item.is_object() || !item.contains("label") || !item["label"].is_string())
                return std::nullopt;
            ui::AppMenuItem entry;
            entry.label = values::stringOf(item["label"]);
            entry.destructive = item.value("destructive", false);
            if (item.contains("sub")) {
                auto sub = readEntries(item["sub"], ran, prefix + entry.label + QStringLiteral(" > "));
                if (!sub)
                    return std::nullopt;
                entry.subEntries = *sub;
            }
            if (item.value("action", true))
                entry.action = [&ran, name = prefix + entry.label] { ran << name; };
            entries.push_back(entry);
        }
        return entries;
    }

    void printNative(QMenu const* menu, int depth)
    {
        for (QAction* action : menu->actions()) {
            QString const indent(depth * 2, u' ');
            if (action->menu()) {
                printLine(indent + QStringLiteral("submenu \"%1\"").arg(action->text()));
                printNative(action->menu(), depth + 1);
            } else {
                printLine(indent
                    + QStringLiteral("action \"%1\" enabled=%2 destructive=%3")
                          .arg(action->text(), action->isEnabled() ? u"true" : u"false",
                              action->property("destructive").toBool() ? u"true" : u"false"));
            }
        }
    }

    int menu(QStringList args)
    {
        bool const native = takeFlag(args, QStringLiteral("--native"));
        auto choose = takeOption(args, QStringLiteral("--choose"));
        if (!choose)
            return failWith(choose.error());
        if (args.size() != 1)
            return usageOf("ui");
        auto const bytes = readInput(args[0]);
        if (!bytes)
            return exitFailed;
        auto const json = values::parseJson(*bytes);
        if (!json)
            return failWith(json.error());
        QStringList ran;
        auto const entries = readEntries(*json, ran);
        if (!entries)
            return failWith(
                QStringLiteral("entries are a JSON array of {\"label\", \"destructive\", \"sub\", \"action\"}"));
        if (native) {
            std::unique_ptr<QMenu> built(ui::AppContextMenu::buildNative(*entries));
            printNative(built.get(), 0);
            if (*choose) {
                auto const actions = built->actions();
                int const index = (*choose)->toInt();
                if (index >= 0 && index < actions.size() && !actions[index]->menu())
                    actions[index]->trigger();
            }
        } else {
            auto const flat = ui::AppContextMenu::flatten(*entries);
            for (int i = 0; i < flat.size(); ++i)
                printLine(QStringLiteral("row \"%1\" value=%2 enabled=true%3")
                              .arg(flat[i].label)
                              .arg(i)
                              .arg(flat[i].destructive ? QStringLiteral(" destructive") : QString()));
            if (*choose) {
                auto const chosen = QCoro::waitFor(ui::AppContextMenu::choose(flat, (*choose)->toInt()));
                printLine(chosen ? QStringLiteral("chosen %1").arg(*chosen) : QStringLiteral("chosen none"));
            }
        }
        printLine(QStringLiteral("ran ") + (ran.isEmpty() ? QStringLiteral("nothing") : ran.join(u", ")));
        return 0;
    }

    int snack(QStringList args)
    {
        bool const action = takeFlag(args, QStringLiteral("--action"));
        auto width = takeOption(args, QStringLiteral("--window-width"));
        if (!width)
            return failWith(width.error());
        if (args.size() != 1 || !*width)
            return usageOf("ui");
        QString const kind = args[0];
        if (kind != u"info" && kind != u"success" && kind != u"error")
            return failWith(QStringLiteral("kind is info, success or error"));
        theme::ThemeController::instance().install();
        QWidget window;
        window.resize((*width)->toInt(), 600);
        window.show();
        async::ManualClock clock;
        auto* host = overlay::OverlayHost::install(&window, clock);
        ui::AppSnackOptions options { kind == u"error" ? ui::AppSnackKind::error
                : kind == u"success"                   ? ui::AppSnackKind::success
                                                       : ui::AppSnackKind::info };
        if (action) {
            options.actionLabel = QStringLiteral("Undo");
            options.onAction = [] {};
        }
        auto* bar = ui::AppSnack::show(&window, QStringLiteral("Message"), options);
        QRect const at = bar->geometry();
        printLine(QStringLiteral("width=%1").arg(at.width()));
        printLine(QStringLiteral("margins=%1,%2").arg(at.left()).arg(window.width() - at.right() - 1));
        printLine(QStringLiteral("bottom=%1").arg(window.height() - at.bottom() - 1));
        // Step the manual clock to find when the message goes.
        int shown = 0;
        while (host->currentMessage() && shown < 10'000) {
            clock.advance(std::chrono::milliseconds(100));
            shown += 100;
        }
        printLine(host->currentMessage() ? QStringLiteral("display=until-closed")
                                         : QStringLiteral("display=%1ms").arg(shown));
        return 0;
    }

} // namespace

int runUi(QStringList const& args)
{
    static int argc = 1;
    static char name[] = "tessarin-probe";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList rest = args.mid(1);
    QString const command = args.value(0);
    if (command == u"grab")
        return grab(rest);
    if (command == u"pixel")
        return pixel(rest);
    if (command == u"font")
        return font(rest);
    if (command == u"menu")
        return menu(rest);
    if (command == u"snack")
        return snack(rest);
    return usageOf("ui");
}

} // namespace tessarin::probe

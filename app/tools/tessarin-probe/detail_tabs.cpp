// The detail panel family of tessarin-probe: an offscreen run of the real tab controller,
// panel interface and detail dialog, one action per input line.
//
//   detail-tabs run [--window-width W] [--theme light|dark] [--shot FILE.png] [SCRIPT|-]
//
// Actions: open-regulation ID [TITLE], open-web URL, open-file PATH, open-file-chat PATH
// [--allow-missing], open-attachment NAME FILE, open-tab KIND FIELD=VALUE..., close ID,
// close-all, close-under PATH, cycle N, rename ID TITLE, width N, drag DX, turn, dismiss,
// navigate LOCATION. After each it prints the result, then
// tabs=[id,...] active=ID|none width=N dialog=shown|hidden.

#include "family.h"

#include "app/platform/async/wait.h"
#include "app/platform/overlay/overlay_route.h"
#include "app/platform/router/router.h"
#include "app/shared/detail/detail_dialog.h"
#include "app/shared/detail/detail_interface.h"
#include "app/shared/detail/detail_tabs.h"
#include "app/shared/theme/theme_controller.h"
#include "app/shared/ui_state/interface_state.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>

namespace tessarin::probe {

namespace {

    using namespace detail;

    QString describe(OpenResult<DetailTab> const& result)
    {
        switch (result.kind()) {
        case OpenResult<DetailTab>::Kind::OpenedNew:
        case OpenResult<DetailTab>::Kind::FocusedExisting:
            return QStringLiteral("%1 id=%2 title=%3")
                .arg(result.isOpenedNew() ? QStringLiteral("OpenedNew") : QStringLiteral("FocusedExisting"),
                    tabId(*result.value()), tabTitle(*result.value()));
        case OpenResult<DetailTab>::Kind::OpenFailed:
            return QStringLiteral("OpenFailed \"%1\"").arg(result.message());
        case OpenResult<DetailTab>::Kind::OpenUnsupported:
            return QStringLiteral("OpenUnsupported \"%1\"").arg(result.message());
        case OpenResult<DetailTab>::Kind::OpenCancelled:
            return QStringLiteral("OpenCancelled");
        }
        return {};
    }

    // Splits a line into words; "double quotes" keep blanks inside one word.
    QStringList words(QString const& line)
    {
        QStringList out;
        static QRegularExpression const pattern(QStringLiteral(R"re("([^"]*)"|(\S+))re"));
        auto it = pattern.globalMatch(line);
        while (it.hasNext()) {
            auto const match = it.next();
            out << (match.capturedStart(1) >= 0 ? match.captured(1) : match.captured(2));
        }
        return out;
    }

    std::optional<DetailTab> tabFromFields(QString const& kindName, QStringList const& fields, QString& error)
    {
        auto const kind = detailTabKindFromName(kindName);
        if (!kind) {
            error = QStringLiteral("unknown tab kind %1").arg(kindName);
            return std::nullopt;
        }
        QHash<QString, QString> f;
        for (QString const& field : fields) {
            qsizetype const equals = field.indexOf(u'=');
            if (equals <= 0) {
                error = QStringLiteral("fields are NAME=VALUE, not %1").arg(field);
                return std::nullopt;
            }
            f.insert(field.left(equals), field.mid(equals + 1));
        }
        auto optional = [&f](char const* name) -> std::optional<QString> {
            return f.contains(name) ? std::optional(f.value(name)) : std::nullopt;
        };
        QString const id = f.value("id");
        QString const title = f.value("title");
        switch (*kind) {
        case DetailTabKind::regulation:
            return RegulationDetailTab { id, title, f.value("regulationId"), optional("uri") };
        case DetailTabKind::regulationPdf:
            return RegulationPdfDetailTab { id, title, f.value("regulationId"), optional("uri") };
        case DetailTabKind::file:
            return FileDetailTab { id, title, fileEntryForPath(f.value("path"), title) };
        case DetailTabKind::attachment:
            return AttachmentDetailTab { id, title, f.value("fileName"), f.value("bytes").toUtf8() };
        case DetailTabKind::docSingle:
            return DocSingleDetailTab { id, title, f.value("path") };
        case DetailTabKind::pdfFile:
            return PdfFileDetailTab { id, title, f.value("path") };
        case DetailTabKind::imageFile:
            return ImageFileDetailTab { id, title, f.value("path") };
        case DetailTabKind::textFile:
            return TextFileDetailTab { id, title, f.value("path"), f.value("readOnlyText") == u"true",
                f.value("languageId", QStringLiteral("plaintext")) };
        case DetailTabKind::agentChat:
            return AgentChatDetailTab { id, title, f.value("scopeId", id), f.value("fileName"), optional("filePath"),
                f.value("regulationId") };
        case DetailTabKind::fileHistory:
            return FileHistoryDetailTab { QStringLiteral("file-history"), QStringLiteral("File history"),
                optional("documentId"), f.value("openedAtMicros").toLongLong() };
        case DetailTabKind::web:
            return WebDetailTab { id, title, f.value("url") };
        case DetailTabKind::start:
            return StartDetailTab {};
        }
        return std::nullopt;
    }

    void settle()
    {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }

} // namespace

int runDetailTabs(QStringList const& input)
{
    QStringList args = input;
    if (args.value(0) != u"run")
        return usageOf("detail-tabs");
    args.removeFirst();
    QHash<QString, QString> options;
    for (char const* option : { "--window-width", "--theme", "--shot" }) {
        auto value = takeOption(args, QString::fromLatin1(option));
        if (!value)
            return failWith(value.error());
        if (*value)
            options.insert(QString::fromLatin1(option), **value);
    }
    if (args.size() > 1)
        return usageOf("detail-tabs");
    static int argc = 1;
    static char name[] = "tessarin-probe";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto const script = readInput(args.value(0));
    if (!script)
        return exitFailed;

    auto& controller = theme::ThemeController::instance();
    controller.install();
    controller.setDark(options.value("--theme") == u"dark");
    QWidget window;
    window.setAutoFillBackground(true);
    window.setPalette(theme::ThemeController::paletteFor(controller.theme()));
    window.resize(options.value("--window-width", QStringLiteral("1400")).toInt(), 800);
    state::ProviderContainer container { {
        state::overrideWithValue(navigatorContextProvider, NavigatorContext([&window] { return &window; })),
    } };
    container.attachTo(&window);
    // The flag is watched in the application by the scaffold; here the run keeps it.
    auto keep = container.listen(ui_state::toggleSidebarRightProvider, [](auto const*, auto const&) {});
    router::RouterConfig config;
    auto const page = [](router::RouteState const&) { return new QWidget; };
    config.routes = { router::Route { QStringLiteral("/"), QStringLiteral("home"), page },
        router::Route { QStringLiteral("/:page"), QStringLiteral("page"), page } };
    router::Router router(std::move(config));
    router.attachTo(&window);
    window.show();
    settle();

    auto panel = container.read(detailPanelInterfaceProvider);
    auto& tabs = container.notifier(detailTabsControllerProvider);
    auto const status = [&] {
        DetailTabsState const state = container.read(detailTabsControllerProvider);
        printLine(QStringLiteral("tabs=[%1] active=%2 width=%3 dialog=%4")
                      .arg(state.ids().join(u','), state.activeId.value_or(QStringLiteral("none")))
                      .arg(container.read(detailPanelWidthProvider))
                      .arg(detailDialogShowing() ? QStringLiteral("shown") : QStringLiteral("hidden")));
    };
    for (QString const& raw : QString::fromUtf8(*script).split(u'\n')) {
        QStringList w = words(raw);
        if (w.isEmpty() || w.front().startsWith(u'#'))
            continue;
        QString const action = w.takeFirst();
        QString error;
        if (action == u"open-regulation" && !w.isEmpty())
            printLine(describe(panel->openRegulation(w[0], w.size() > 1 ? std::optional(w[1]) : std::nullopt)));
        else if (action == u"open-web" && w.size() == 1)
            printLine(describe(panel->openWeb(w[0])));
        else if (action == u"open-file" && w.size() == 1)
            printLine(describe(async::waitForTask(panel->openFile(w[0]))));
        else if (action == u"open-file-chat" && !w.isEmpty()) {
            bool const allowMissing = w.removeAll(QStringLiteral("--allow-missing")) > 0;
            printLine(describe(async::waitForTask(panel->openFileChat(w.value(0), std::nullopt, allowMissing))));
        } else if (action == u"open-attachment" && w.size() == 2) {
            QFile file(w[1]);
            QByteArray bytes;
            if (file.open(QIODevice::ReadOnly))
                bytes = file.read(64 * 1024 * 1024);
            printLine(describe(panel->openAttachment(bytes, QString(), w[0])));
        } else if (action == u"open-tab" && !w.isEmpty()) {
            auto const tab = tabFromFields(w[0], w.mid(1), error);
            if (!tab)
                return failWith(error);
            printLine(describe(panel->open(*tab)));
        } else if (action == u"close" && w.size() == 1)
            printLine(panel->close(w[0]) ? QStringLiteral("closed") : QStringLiteral("not open"));
        else if (action == u"close-all" && w.isEmpty()) {
            panel->closeAll();
            printLine(QStringLiteral("closed all"));
        } else if (action == u"close-under" && w.size() == 1)
            printLine(QStringLiteral("closed %1").arg(tabs.closeTabsUnderPath(w[0])));
        else if (action == u"cycle" && w.size() == 1) {
            tabs.cycle(w[0].toInt());
            printLine(QStringLiteral("cycled"));
        } else if (action == u"rename" && w.size() == 2) {
            tabs.rename(w[0], w[1]);
            printLine(QStringLiteral("renamed"));
        } else if (action == u"width" && w.size() == 1) {
            window.resize(w[0].toInt(), window.height());
            settle();
            printLine(QStringLiteral("window %1").arg(window.width()));
        } else if (action == u"drag" && w.size() == 1) {
            // Dragging the handle left (a negative DX) widens the panel.
            auto& width = container.notifier(detailPanelWidthProvider);
            printLine(
                QStringLiteral("width %1").arg(width.set(container.read(detailPanelWidthProvider) - w[0].toInt())));
        } else if (action == u"turn" && w.isEmpty()) {
            settle();
            printLine(QStringLiteral("turned"));
        } else if (action == u"dismiss" && w.isEmpty()) {
            auto* route = detailDialogRoute();
            if (route)
                route->pop();
            settle();
            printLine(route ? QStringLiteral("dismissed") : QStringLiteral("no dialog"));
        } else if (action == u"navigate" && w.size() == 1) {
            router.go(w[0]);
            settle();
            printLine(QStringLiteral("location %1").arg(router.location().toString()));
        } else
            return failWith(QStringLiteral("cannot read the action: %1").arg(raw.trimmed()));
        status();
    }
    if (options.contains("--shot")) {
        settle();
        if (!window.grab().save(options.value("--shot")))
            return failWith(QStringLiteral("cannot write %1").arg(options.value("--shot")));
    }
    if (auto* route = detailDialogRoute())
        route->pop();
    settle();
    return 0;
}

} // namespace tessarin::probe

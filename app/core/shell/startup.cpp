#include "app/core/shell/startup.h"

#include "app/core/open_with/channel_open_with_bridge.h"
#include "app/core/shell/root_view.h"
#include "app/core/shell/shell_environment.h"
#include "app/core/shell/shell_providers.h"
#include "app/core/shell/startup_values.h"
#include "app/core/shell/theme_mode.h"
#include "app/core/storage/database/database_provider.h"
#include "app/core/storage/modes/storage_providers.h"
#include "app/core/versioning/version_providers.h"
#include "app/packages/agent_harness/provider_runtime.h"
#include "app/platform/async/fire_and_forget.h"
#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"
#include "app/platform/services/platform_services.h"
#include "app/shared/detail/detail_interface.h"
#include "app/shared/records/records_providers.h"
#include "app/shared/records/session_move.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

namespace tessarin::shell {

namespace {
    Q_LOGGING_CATEGORY(lcStartup, "tessarin.startup")

    // The local database is opened (created on a first start, upgraded after an update)
    // as soon as the container exists, so no screen waits for it later. A failure is
    // logged; screens that use the database report it themselves.
    QCoro::Task<> openLocalDatabase(QPointer<state::ProviderContainer> container)
    {
        if (!container)
            co_return;
        auto const database = container->read(storage::appDatabaseProvider);
        auto const ready = co_await database->ready();
        if (!ready)
            qCWarning(lcStartup).noquote() << "Local database unavailable:" << ready.error().message;
    }

    // Names the running package in the log, through the service the host registered.
    void logPackage(services::PlatformServiceRegistry const& platformServices)
    {
        auto const package
            = platformServices.service<services::PackageInformation>(services::PlatformServiceKind::packageInformation);
        if (!package) {
            qCWarning(lcStartup).noquote() << package.error();
            return;
        }
        services::PackageInformation const& info = **package;
        QString const text
            = QStringLiteral("Package: %1 %2 (%3)").arg(info.packageName(), info.version(), info.appName());
        qCInfo(lcStartup).noquote() << text;
    }
}

bool nativeDecorationsRequested() { return qEnvironmentVariable("TESSARIN_NATIVE_DECORATIONS") == QLatin1String("1"); }

std::expected<void, QString> setupDesktopWindow(QMainWindow& window)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::unexpected(QStringLiteral("no screen is available"));
    desktopWindowReady = true;

    // The caption bar is the App's own; the window buttons are drawn inside it.
    if (!nativeDecorationsRequested())
        window.setWindowFlag(Qt::FramelessWindowHint, true);
    window.setWindowState(window.windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
    window.resize(1280, 800);
    QRect const available = screen->availableGeometry();
    window.move(available.center() - QPoint(window.width() / 2, window.height() / 2));
    window.setMinimumSize(480, 460);
    window.setWindowTitle(QStringLiteral("Tessarin"));
    window.show();
    window.raise();
    window.activateWindow();
    return {};
}

LoadedPreferences loadPreferences(std::function<std::shared_ptr<prefs::PreferencesStore>()> open)
{
    LoadedPreferences loaded;
    try {
        loaded.store = open ? open() : prefs::PreferencesStore::openDefault();
    } catch (std::exception const& error) {
        qCWarning(lcStartup) << "Could not open the preferences:" << error.what();
    }
    if (!loaded.store)
        loaded.store = prefs::PreferencesStore::inMemory();
    if (auto const& moved = loaded.store->quarantinedTo())
        qCWarning(lcStartup).noquote() << "Unreadable preferences were moved to" << *moved;
    if (!loaded.store->isPersistent())
        loaded.notice = QString::fromLatin1(kSettingsNotSavedText);
    return loaded;
}

TessarinRootView* startApplication(
    QMainWindow& window, std::shared_ptr<services::PlatformServiceRegistry const> platformServices)
{
    if (!platformServices)
        platformServices = std::make_shared<services::PlatformServiceRegistry const>();

    // The open-with service only exists here; it asks the host for files once the gate
    // starts it after the first frame, so nothing is lost if the steps below fail.
    auto* bridge = open_with::createOpenWithBridge(&window).release();
    auto* service = new open_with::OpenWithService(bridge, &window);

    if (auto const ready = setupDesktopWindow(window); !ready)
        qCWarning(lcStartup).noquote() << "Desktop window setup skipped: " + ready.error();
    qCInfo(lcStartup) << "Desktop window set up; native decorations:" << nativeDecorationsRequested();

    LoadedPreferences preferences = loadPreferences();
    // From here on appPreferencesProvider and the backend token reader answer this store.
    prefs::installAppPreferences(preferences.store);
    agent_harness::setProviderTimeoutsOverride(
        agent_harness::ProviderTimeoutsOverride { std::chrono::milliseconds(kStartupConnectTimeout), std::nullopt });

    auto* container = new state::ProviderContainer(
        { state::overrideWithValue(services::platformServicesProvider, platformServices),
            // Every new database instance starts the version store's upkeep: repair of what
            // a crash left behind, merging of duplicates, collection of orphan blobs.
            state::overrideWithValue(storage::databaseMaintenanceProvider, versioning::versionStoreMaintenance()),
            // The records session survives a restart in the secret store; a session that an
            // earlier build left in the preferences file moves there on its first read.
            state::overrideWith(records::recordsSessionStorageProvider,
                [store = preferences.store](state::Ref& ref) {
                    return records::movingFromPreferences(
                        records::sessionStorageIn(ref.watch(storage::secretStoreProvider)), store);
                }),
            // The detail panel reveals into this window: narrow windows get the detail dialog.
            state::overrideWithValue(detail::navigatorContextProvider,
                detail::NavigatorContext(
                    [shown = QPointer<QWidget>(&window)]() -> QWidget* { return shown.data(); })) },
        &window);
    container->attachTo(&window);
    logPackage(*container->read(services::platformServicesProvider));
    async::fireAndForget(openLocalDatabase(container), lcStartup, QStringLiteral("Local database unavailable"));
    auto* root = new TessarinRootView(*container, service);
    window.setCentralWidget(root);
    window.setWindowTitle(TessarinRootView::applicationTitle());
    applyThemeMode(&window, container->read(themeModeToggleProvider));
    // The container goes after the views that watch it.
    container->setParent(nullptr);
    container->setParent(&window);

    if (preferences.notice) {
        QPointer<TessarinRootView> shown(root);
        auto const environment = container->read(shellEnvironmentProvider);
        QTimer::singleShot(0, root, [shown, environment, text = *preferences.notice] {
            if (shown && environment->messages)
                environment->messages->show(shown, MessageKind::information, text);
        });
    }
    return root;
}

}

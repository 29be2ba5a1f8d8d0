#pragma once
// The App's start-up sequence: framing the window, loading the preferences, the provider
// container and the root view.

#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class QMainWindow;

namespace tessarin::prefs {
class PreferencesStore;
}
namespace tessarin::services {
class PlatformServiceRegistry;
}

namespace tessarin::shell {

class TessarinRootView;

// Frames the window the host made: the App's own caption bar replaces the window manager's
// decorations unless TESSARIN_NATIVE_DECORATIONS=1; normal state at 1280 × 800, centred,
// at least 480 × 460, titled "Tessarin"; then shows and focuses it. Sets
// desktopWindowReady once the window system is known to be there.
std::expected<void, QString> setupDesktopWindow(QMainWindow& window);
bool nativeDecorationsRequested();

// The preferences store, loaded. A file that cannot be decoded has been moved aside by the
// store; a store that cannot be backed by a file runs in memory, and `notice` then says so
// once to the user. Start-up never stops here.
struct LoadedPreferences {
    std::shared_ptr<prefs::PreferencesStore> store;
    std::optional<QString> notice;
};
LoadedPreferences loadPreferences(std::function<std::shared_ptr<prefs::PreferencesStore>()> open = {});
inline constexpr char kSettingsNotSavedText[]
    = "Settings cannot be saved on this computer; changes last until Tessarin closes.";

// The whole start-up sequence, in its fixed order, ending with the root view in the window.
// The host's platform services become the registry every part of the App reaches them by;
// without them (benchmarks, tests) the registry is empty and every request says so.
TessarinRootView* startApplication(
    QMainWindow& window, std::shared_ptr<services::PlatformServiceRegistry const> platformServices = nullptr);

}

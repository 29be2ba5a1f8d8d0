#pragma once

// The App's shell.
//
// Offers:
//   startApplication, setupDesktopWindow, loadPreferences: the start-up sequence
//   desktopWindowReady: a value set at start (the preferences are installed in prefs)
//   TessarinRootView: router output in the arrow-key traversal in the open-with gate
//   appRoutes, appRouterProvider, makeAppRouter, VisitorTrackingRouterObserver, buildErrorPage
//   appDestinations, ScaffoldAdaptiveUI, BottomNavigation, breakpoints and slot keys
//   onboardingStoreProvider, toggleSidebarLeft/RightProvider,
//     quickOpenRequestProvider, shellRouterIndexProvider, appFocusedProvider
//   themeModeToggleProvider, applyThemeMode: the light or dark palette
//   ShellEnvironment: the screens and services of other areas that the shell places
//   WindowResizeArea, CaptionDragArea: system move and resize of the frameless window

#include "app/core/shell/app_destinations.h"
#include "app/core/shell/app_router.h"
#include "app/core/shell/app_routes.h"
#include "app/core/shell/onboarding_store.h"
#include "app/core/shell/root_view.h"
#include "app/core/shell/scaffold.h"
#include "app/core/shell/shell_environment.h"
#include "app/core/shell/shell_providers.h"
#include "app/core/shell/startup.h"
#include "app/core/shell/startup_values.h"
#include "app/core/shell/theme_mode.h"
#include "app/core/shell/window_frame.h"

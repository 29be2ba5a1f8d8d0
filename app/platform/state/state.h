#pragma once

// The App's reactive state container.
//
// Offers:
//   Provider<T>, NotifierProvider<N> (N : Notifier<T>), AsyncProvider<T>,
//   AsyncNotifierProvider<N> (N : AsyncNotifier<T>), ProviderFamily<K, P>
//   AsyncValue<T>: loading / data / error, keeping the previous data
//   ProviderContainer: read, notifier, listen, listenSelect, readFuture, invalidate,
//     overrides (overrideWith, overrideWithValue, ProviderFamily::overrideWith),
//     auto-dispose of unwatched state at the next event-loop turn
//   Ref (inside builds and notifiers): watch, select, read, listen, watchFuture,
//     onDispose, invalidate, invalidateSelf
//   Consumer: watch / select / listen from a widget, bound to its lifetime
//
// Providers are defined once, as `inline const` objects (their address is their identity);
// values are copied out on read, so a service is held by a shared pointer. A provider's
// diagnostic name appears in errors and logs ("storageModeProvider(topics)" for a family
// member; key types give their text through a describeFamilyKey overload).

#include "app/platform/state/async_value.h"
#include "app/platform/state/consumer.h"
#include "app/platform/state/container.h"
#include "app/platform/state/elements.h"
#include "app/platform/state/provider.h"

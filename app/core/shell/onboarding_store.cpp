#include "app/core/shell/onboarding_store.h"

#include "app/platform/prefs/app_preferences.h"
#include "app/platform/prefs/preferences_store.h"

namespace tessarin::shell {

OnboardingState OnboardingStore::build()
{
    auto const store = ref().read(prefs::appPreferencesProvider);
    auto flag = [&](char const* key) { return store && store->getBool(QString::fromLatin1(key)).value_or(false); };
    return { flag(kOnboardingCompletedKey), flag(kOnboardingStartedKey), flag(kOnboardingHomeCardDismissedKey) };
}

QCoro::Task<> OnboardingStore::markStarted()
{
    auto const store = ref().read(prefs::appPreferencesProvider);
    OnboardingState next = state();
    next.started = true;
    setState(next);
    co_await store->setBool(QString::fromLatin1(kOnboardingStartedKey), true);
}

QCoro::Task<> OnboardingStore::complete()
{
    auto const store = ref().read(prefs::appPreferencesProvider);
    OnboardingState next = state();
    next.completed = true;
    next.started = true;
    setState(next);
    co_await store->setBool(QString::fromLatin1(kOnboardingCompletedKey), true);
    co_await store->setBool(QString::fromLatin1(kOnboardingStartedKey), true);
}

const state::NotifierProvider<OnboardingStore> onboardingStoreProvider(
    QStringLiteral("onboardingStoreProvider"), state::Lifetime::KeepAlive);

}

#pragma once
// The onboarding guide's persisted flags and the notifier that keeps them.

#include "app/platform/state/state.h"

#include <QCoroTask>

namespace tessarin::shell {

// The onboarding guide's persisted flags. They only ever move from false to true.
struct OnboardingState {
    bool completed = false;
    bool started = false;
    bool homeCardDismissed = false;
    friend bool operator==(OnboardingState const&, OnboardingState const&) = default;
};

// Preference keys of the flags.
inline constexpr char kOnboardingCompletedKey[] = "onboarding_v1_completed";
inline constexpr char kOnboardingStartedKey[] = "onboarding_v1_started";
inline constexpr char kOnboardingHomeCardDismissedKey[] = "onboarding_v1_home_card_dismissed";

// Keeps the flags in memory, read once from the preferences store; the router's redirect
// reads them on every navigation.
class OnboardingStore : public state::Notifier<OnboardingState> {
public:
    OnboardingState build() override;
    // The in-memory state changes first, so the next navigation already sees it; the
    // returned task completes once the flags are stored (and fails with the store's error).
    QCoro::Task<> markStarted();
    QCoro::Task<> complete();
};

extern const state::NotifierProvider<OnboardingStore> onboardingStoreProvider;

}

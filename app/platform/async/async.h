#pragma once

// The App's conventions for asynchronous code on QCoro tasks:
//   AsyncLock       one critical section at a time, first come first served
//   SharedFuture    a result awaited by many coroutines
//   RunOnce         a load started by the first caller and shared by all
//   fireAndForget   a task nobody awaits, with its failure logged
//   ShownGuard      "still shown" checks after an await
//   Debouncer, Throttler
//   Clock, ManualClock   injectable time for timers and tests
//   waitForTask     a nested event loop until a task completes (start-up, tests)

#include "app/platform/async/async_lock.h"
#include "app/platform/async/clock.h"
#include "app/platform/async/fire_and_forget.h"
#include "app/platform/async/manual_clock.h"
#include "app/platform/async/rate_limit.h"
#include "app/platform/async/run_once.h"
#include "app/platform/async/shared_future.h"
#include "app/platform/async/still_shown.h"
#include "app/platform/async/wait.h"

#include "app/packages/agent_harness/shell/shell.h"

#include "app/packages/agent_harness/one_shot.h"

namespace tessarin::agent_harness {

QCoro::Task<void> ShellJob::settled()
{
    OneShot<bool> done;
    whenSettled([done] { done.set(true); });
    co_await done;
}

} // namespace tessarin::agent_harness

// The signal class is header-only; this file gives the meta-object compiler its unit.
#include "app/packages/agent_harness/mcp/completion_signal.h"

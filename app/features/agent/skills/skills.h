#pragma once

// Slash-command skills: the record, the built-in set, the stored state with its service, and
// the providers that the run engine, the composer and the settings page read.

#include "app/features/agent/skills/builtin_skills.h"
#include "app/features/agent/skills/skill.h"
#include "app/features/agent/skills/skills_providers.h"
#include "app/features/agent/skills/skills_service.h"

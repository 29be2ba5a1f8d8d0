#pragma once

// The seven skills that ship with the application, in the order of every list that shows
// them.

#include "app/features/agent/skills/ordered.h"
#include "app/features/agent/skills/skill.h"

#include <vector>

namespace tessarin::agent::skills {

std::vector<Skill> const& builtInSkills();
// The ids of builtInSkills().
OrderedIdSet const& builtInSkillIds();

// The id the pdf skill had before it was renamed; stored state may still hold it.
inline constexpr char kLegacyPdfId[] = "tessarin-pdf";
inline constexpr char kPdfId[] = "pdf";

namespace bodies {
    // The instruction texts of the built-ins, kept apart from the table because of their length.
    extern char const* const summarize;
    extern char const* const explainSimply;
    extern char const* const regulationSearch;
    extern char const* const crossTabQa;
    extern char const* const docx;
    extern char const* const pdf;
    extern char const* const fileHistory;
}

} // namespace tessarin::agent::skills

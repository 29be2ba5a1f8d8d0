#pragma once
// The engine's logging facade: one spdlog logger per module path (for example
// "paginor_doc::edit"), created on first use and shared afterwards. Loggers write to
// standard error; the level comes from VELLOMAR_LOG (spdlog level names) and is "warn"
// when unset, so the library stays quiet inside the application.

#include <memory>
#include <spdlog/logger.h>
#include <string_view>

namespace vellomar::base {

std::shared_ptr<spdlog::logger> logger(std::string_view module_path);

// Changes the level of every logger made so far and of those made later.
void set_log_level(spdlog::level::level_enum level);

}

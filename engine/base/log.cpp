#include "engine/base/log.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <spdlog/sinks/stdout_sinks.h>
#include <string>

namespace vellomar::base {

namespace {

    struct Registry {
        std::mutex mutex;
        std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
        std::shared_ptr<spdlog::sinks::sink> sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        spdlog::level::level_enum level = initial_level();

        static spdlog::level::level_enum initial_level()
        {
            char const* env = std::getenv("VELLOMAR_LOG");
            if (env == nullptr || *env == '\0')
                return spdlog::level::warn;
            auto const level = spdlog::level::from_str(env);
            // from_str answers "off" for names it does not know; an unknown name keeps the default.
            if (level == spdlog::level::off && std::string_view(env) != "off")
                return spdlog::level::warn;
            return level;
        }
    };

    Registry& registry()
    {
        static Registry* instance = new Registry; // never destroyed: loggers may be used during exit
        return *instance;
    }

}

std::shared_ptr<spdlog::logger> logger(std::string_view module_path)
{
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    if (auto it = reg.loggers.find(module_path); it != reg.loggers.end())
        return it->second;
    // The engine's loggers are kept out of spdlog's global registry so that a host
    // using spdlog itself cannot collide with our names.
    auto made = std::make_shared<spdlog::logger>(std::string(module_path), reg.sink);
    made->set_level(reg.level);
    reg.loggers.emplace(std::string(module_path), made);
    return made;
}

void set_log_level(spdlog::level::level_enum level)
{
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.level = level;
    for (auto& [name, log] : reg.loggers)
        log->set_level(level);
}

}

/*
 * Describes the log kinds and four logging calls to the reflection registry for use from scripts.
 */
#include "platform/engine/EngineLog.h"
#include "platform/engine/ReflectionHelpers.h"

namespace vornel {

void ReflectEngineLog() {
    ReflectEnum<LogType>("LogType", {{"Error", 0}, {"Assert", 1}, {"Warning", 2}, {"Log", 3}, {"Exception", 4}});
    auto b = reflection::StaticClass<EngineLog>("EngineLog");
    b.Static("Log", &EngineLog::Log).Static("LogWarning", &EngineLog::LogWarning).Static("LogError", &EngineLog::LogError);
    // The lambda settles which LogException overload is meant and leaves the stack trace empty.
    reflection::Static<void, std::string>(b.Info(), "LogException",
                                          [](const std::string& m) { EngineLog::LogException(m); });
}

}  // namespace vornel

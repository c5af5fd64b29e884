/*
 * Describes the log severities to reflection as name and number pairs, from Debug as 0 to Fatal as
 * 4.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/LogLevel.h"

namespace vornel::fw {

void ReflectLogLevel() {
    // The list is written by hand, so a level added to the enum needs its own pair here.
    ReflectEnum<LogLevel>("LogLevel", {
                                          {"Debug", static_cast<std::int64_t>(LogLevel::Debug)},
                                          {"Info", static_cast<std::int64_t>(LogLevel::Info)},
                                          {"Warning", static_cast<std::int64_t>(LogLevel::Warning)},
                                          {"Error", static_cast<std::int64_t>(LogLevel::Error)},
                                          {"Fatal", static_cast<std::int64_t>(LogLevel::Fatal)},
                                      });
}

}  // namespace vornel::fw

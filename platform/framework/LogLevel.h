#pragma once

#include <cstdint>

namespace vornel::fw {

// Severity of a framework log message, lowest first.
enum class LogLevel : std::int32_t { Debug = 0, Info = 1, Warning = 2, Error = 3, Fatal = 4 };

}  // namespace vornel::fw

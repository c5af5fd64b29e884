#pragma once

#include <string>

#include "platform/framework/LogLevel.h"

namespace vornel::fw {

// The sink the framework writes its log through; the game supplies one.
class ILogHelper {
public:
    virtual ~ILogHelper() = default;
    virtual void Log(LogLevel level, const std::string& message) = 0;
};

}  // namespace vornel::fw

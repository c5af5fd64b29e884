#pragma once

#include <string>

#include "platform/framework/ILogHelper.h"

namespace vornel::game {

// The game's log sink for the framework: Debug is dropped, Info, Warning and Error go to the engine
// log, anything else raises the framework's exception type with the message.
class LogHelper final : public fw::ILogHelper {
public:
    void Log(fw::LogLevel level, const std::string& message) override;
    // The same as a static, for scripts.
    static void Write(fw::LogLevel level, const std::string& message);
};

}  // namespace vornel::game

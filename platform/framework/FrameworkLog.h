#pragma once

#include <functional>
#include <string>

#include "platform/framework/ILogHelper.h"
#include "platform/framework/LogLevel.h"

namespace vornel::fw {

// The framework's log front: every framework message goes through the installed helper.
// With no helper installed, messages go nowhere. Safe to call from any thread; the helper
// itself is called outside the lock, so it may log again.
class FrameworkLog {
public:
    using LogFunction = std::function<void(LogLevel level, const std::string& message)>;

    // The helper is not owned; it must outlive its installation. Null removes the helper.
    static void SetLogHelper(ILogHelper* helper);
    static void SetLogHelper(LogFunction helper);
    static bool HasLogHelper();

    static void Log(LogLevel level, const std::string& message);
    static void Debug(const std::string& message) { Log(LogLevel::Debug, message); }
    static void Info(const std::string& message) { Log(LogLevel::Info, message); }
    static void Warning(const std::string& message) { Log(LogLevel::Warning, message); }
    static void Error(const std::string& message) { Log(LogLevel::Error, message); }
    static void Fatal(const std::string& message) { Log(LogLevel::Fatal, message); }
};

}  // namespace vornel::fw

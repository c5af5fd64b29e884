/*
 * Sorts framework log messages by level; the virtual Log forwards to the static Write, so the
 * framework and scripts get the same behaviour.
 */
#include "src/app/LogHelper.h"

#include "platform/engine/EngineLog.h"
#include "platform/framework/FrameworkException.h"

namespace vornel::game {

void LogHelper::Log(fw::LogLevel level, const std::string& message) { Write(level, message); }

void LogHelper::Write(fw::LogLevel level, const std::string& message) {
    switch (level) {
        case fw::LogLevel::Debug: return;
        case fw::LogLevel::Info: EngineLog::Log(message); return;
        case fw::LogLevel::Warning: EngineLog::LogWarning(message); return;
        case fw::LogLevel::Error: EngineLog::LogError(message); return;
        // For levels beyond the four above the call does not return normally; the message travels
        // in the exception.
        default: throw fw::FrameworkException(message);
    }
}

}  // namespace vornel::game

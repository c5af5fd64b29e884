/*
 * Gives tests a scoped log sink that stores level and message pairs for later counting.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/framework/FrameworkLog.h"

namespace vornel::fw::test {

// Records what the framework logs while it lives.
class LogCapture {
public:
    LogCapture() {
        // The sink holds this, which is why copying is deleted below.
        FrameworkLog::SetLogHelper([this](LogLevel level, const std::string& message) {
            entries.emplace_back(level, message);
        });
    }
    // Leaves no sink installed; one that was set before the capture is not put back.
    ~LogCapture() { FrameworkLog::SetLogHelper(FrameworkLog::LogFunction()); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int CountAt(LogLevel level) const {
        int n = 0;
        for (const auto& e : entries)
            if (e.first == level) ++n;
        return n;
    }

    std::vector<std::pair<LogLevel, std::string>> entries;
};

}  // namespace vornel::fw::test

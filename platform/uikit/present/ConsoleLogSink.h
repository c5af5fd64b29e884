#pragma once

#include <functional>
#include <string>

#include "platform/engine/EngineLog.h"

namespace vornel::ui {

class TerminalPresenter;

// Routes the engine log through a terminal presenter while it lives, so log lines go above the screen instead
// of through it. Messages read as the engine's default sink writes them ("Warning: text", the stack trace on the
// lines after). With `quiet`, plain Log messages are dropped (warnings and errors still show). Restores the
// engine's default sink when it ends.
class ConsoleLogSink {
public:
    explicit ConsoleLogSink(TerminalPresenter& presenter, bool quiet = false);
    ~ConsoleLogSink();
    ConsoleLogSink(const ConsoleLogSink&) = delete;
    ConsoleLogSink& operator=(const ConsoleLogSink&) = delete;

    static std::string Format(const std::string& message, const std::string& stackTrace, LogType type);
};

}  // namespace vornel::ui

/*
 * Installs a log sink that formats each message and prints it through the presenter, then puts the
 * default sink back on destruction.
 */
#include "platform/uikit/present/ConsoleLogSink.h"

#include "platform/uikit/present/TerminalPresenter.h"

namespace vornel::ui {

ConsoleLogSink::ConsoleLogSink(TerminalPresenter& presenter, bool quiet) {
    // The presenter is captured by reference, so it must outlive this object.
    EngineLog::SetSink([&presenter, quiet](const std::string& message, const std::string& stackTrace, LogType type) {
        if (quiet && type == LogType::Log) return;
        presenter.PrintLogLine(Format(message, stackTrace, type), type != LogType::Log);
    });
}

ConsoleLogSink::~ConsoleLogSink() { EngineLog::RestoreDefaultSink(); }

std::string ConsoleLogSink::Format(const std::string& message, const std::string& stackTrace, LogType type) {
    std::string text = type == LogType::Log ? message : std::string(EngineLog::TypeName(type)) + ": " + message;
    if (!stackTrace.empty()) text += "\n" + stackTrace;
    return text;
}

}  // namespace vornel::ui

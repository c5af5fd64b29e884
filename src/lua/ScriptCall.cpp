/*
 * Turns a script failure into one error log entry, splitting message and traceback when the
 * exception is a LuaError and leaving the traceback empty otherwise.
 */
#include "src/lua/ScriptCall.h"

#include "platform/engine/EngineLog.h"

namespace vornel::game {

void ScriptCall::ReportError(const std::string& what, const std::exception& error) {
    std::string message = error.what();
    std::string traceback;
    if (const auto* lua = dynamic_cast<const lua::LuaError*>(&error)) {
        message = lua->Message();
        traceback = lua->Traceback();
    }
    EngineLog::Write(LogType::Error, what + ": " + message, traceback);
}

}  // namespace vornel::game

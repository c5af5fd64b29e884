#pragma once

#include <exception>
#include <string>

#include "platform/luabind/LuaError.h"

namespace vornel::game {

// Calls into the scripts of Lua-driven objects (UI forms, scenes): an error raised by a script is logged as an
// error with its traceback and swallowed, so a faulty script never breaks the caller's bookkeeping.
class ScriptCall {
public:
    // Runs the callback when it is set. `owner` is called only on an error and names the object ("UI form
    // Menu"); the log line reads: <owner>: "<name>": <message>.
    template <class Owner, class H, class... A>
    static void Run(const Owner& owner, const char* name, const H& callback, const A&... args) {
        if (!callback) return;
        try {
            callback(args...);
        } catch (const lua::LuaError& e) {
            ReportError(owner() + ": \"" + name + "\"", e);
        }
    }

    // Logs the error as an error with the script's traceback (the message alone for other exceptions).
    static void ReportError(const std::string& what, const std::exception& error);
};

}  // namespace vornel::game

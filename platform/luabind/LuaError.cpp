/*
 * Builds what() from the message, then a newline and the traceback when one exists.
 */
#include "platform/luabind/LuaError.h"

namespace vornel::lua {

LuaError::LuaError(const std::string& message, std::string traceback)
    : std::runtime_error(traceback.empty() ? message : message + "\n" + traceback),
      message_(message),
      traceback_(std::move(traceback)) {}

}  // namespace vornel::lua

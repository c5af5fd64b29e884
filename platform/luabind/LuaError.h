#pragma once

#include <stdexcept>
#include <string>

namespace vornel::lua {

// An error raised by Lua code (or by the binding on its behalf), with the Lua traceback at the
// point of the error when one was taken.
class LuaError : public std::runtime_error {
public:
    explicit LuaError(const std::string& message, std::string traceback = {});

    const std::string& Message() const { return message_; }
    const std::string& Traceback() const { return traceback_; }

private:
    std::string message_;
    std::string traceback_;
};

}  // namespace vornel::lua

#pragma once

#include <stdexcept>

namespace vornel::lua {

// Misuse of a bound member detected by the binding (wrong argument, unknown member, ...).
// Raised to Lua with the caller's position in front of the message.
class BindingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vornel::lua

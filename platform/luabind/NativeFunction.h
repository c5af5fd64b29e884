#pragma once

#include <functional>
#include <span>
#include <string>

#include "platform/core/Any.h"

namespace vornel::lua {

// A C++ callable handed to Lua where a function is expected (a std::function that did not
// come from Lua). Lua sees a function; its arguments arrive as Any.
class NativeFunction final : public ForeignValue {
public:
    using Body = std::function<Any(std::span<Any> args)>;

    explicit NativeFunction(Body body) : body_(std::move(body)) {}

    Any Invoke(std::span<Any> args) const { return body_(args); }

    bool Equals(const ForeignValue& other) const override { return this == &other; }
    std::string Describe() const override { return "native function"; }

private:
    Body body_;
};

}  // namespace vornel::lua

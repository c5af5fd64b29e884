#pragma once

#include <span>
#include <type_traits>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/LuaRef.h"

namespace vornel::lua {

// A reference to a Lua function. Calls run with a traceback message handler on the main
// state; a Lua error comes back as LuaError with message and traceback.
template <class A>
Any AsAny(const A& v) {
    if constexpr (std::is_base_of_v<LuaRef, A>) {
        return v.ToAny();
    } else if constexpr (std::is_constructible_v<Any, const A&>) {
        return Any(v);
    } else {
        return AnyConvert<A>::To(v);
    }
}

class LuaFunction : public LuaRef {
public:
    LuaFunction() = default;
    // An empty function reference when the value is not a function.
    explicit LuaFunction(const LuaRef& ref);

    std::vector<Any> Call(std::span<const Any> args = {}) const;
    template <class... A>
    std::vector<Any> operator()(const A&... args) const {
        const Any list[] = {Any(), AsAny(args)...};
        return Call(std::span<const Any>(list + 1, sizeof...(A)));
    }
};

}  // namespace vornel::lua

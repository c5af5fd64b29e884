/*
 * Moves typed C++ values on and off the Lua stack, with the compiler choosing a specialisation
 * from the C++ type. Push sends values out to Lua, Check takes in what a script passed and can
 * blame a particular ArgSite, and Read takes back what a Lua function returned, where there is no
 * site to blame. No state is kept between calls.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include <lua.hpp>

#include "platform/core/TypeBuilder.h"
#include "platform/luabind/LuaStack.h"

namespace vornel::lua {

// Typed stack access for the hot paths (handlers, fast members): numbers, booleans and strings
// go straight to the stack; everything else goes through Any and AnyConvert.
//   Push  - C++ value to the stack
//   Check - argument to C++ value, throwing BindingError that names the site
//   Read  - result of a Lua call to C++ value, throwing AnyError
template <class T, class = void>
struct Stack {
    static void Push(lua_State* L, const T& v) { PushAny(L, AnyConvert<T>::To(v)); }
    static T Check(lua_State* L, int idx, const ArgSite& site) {
        // Even after CheckArg returns, From may throw AnyError; the catch below rethrows it as an
        // argument error so that the script sees which argument was at fault.
        Any a = CheckArg(L, idx, ParamOf<T>(), site);
        try {
            return AnyConvert<T>::From(a);
        } catch (const AnyError& e) {
            ThrowArgError(site, e.what());
        }
    }
    static T Read(lua_State* L, int idx) { return AnyConvert<T>::From(ToAny(L, idx)); }
};

template <>
struct Stack<bool> {
    static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
    static bool Check(lua_State* L, int idx, const ArgSite& site) { return CheckBool(L, idx, site); }
    // Follows Lua truth: nil and false give false, while any other value, including 0 and "",
    // gives true.
    static bool Read(lua_State* L, int idx) { return lua_toboolean(L, idx) != 0; }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
    static T Check(lua_State* L, int idx, const ArgSite& site) {
        // Lua integers are signed 64-bit, so the upper limit of an unsigned 64-bit T is cut to
        // INT64_MAX. Narrower types keep their own range, such as 0 to 255 for std::uint8_t.
        constexpr auto max = std::numeric_limits<T>::max() > static_cast<std::uint64_t>(INT64_MAX)
                                 ? INT64_MAX
                                 : static_cast<std::int64_t>(std::numeric_limits<T>::max());
        return static_cast<T>(CheckInteger(L, idx, site, static_cast<std::int64_t>(std::numeric_limits<T>::min()), max));
    }
    static T Read(lua_State* L, int idx) {
        int ok = 0;
        lua_Integer v = lua_tointegerx(L, idx, &ok);
        // 3.0 and "10" convert to integers above; 2.5 or a table leaves ok at 0, and AnyConvert
        // decides the outcome.
        if (!ok) return AnyConvert<T>::From(ToAny(L, idx));
        return AnyConvert<T>::From(Any(static_cast<std::int64_t>(v)));
    }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
    static T Check(lua_State* L, int idx, const ArgSite& site) { return static_cast<T>(CheckNumber(L, idx, site)); }
    static T Read(lua_State* L, int idx) {
        int ok = 0;
        lua_Number v = lua_tonumberx(L, idx, &ok);
        if (!ok) return AnyConvert<T>::From(ToAny(L, idx));
        return static_cast<T>(v);
    }
};

template <>
struct Stack<std::string> {
    // The explicit length keeps zero bytes inside the string.
    static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
    static std::string Check(lua_State* L, int idx, const ArgSite& site) {
        // A missing or nil argument counts as an empty string.
        if (lua_isnoneornil(L, idx)) return {};
        return std::string(CheckString(L, idx, site));
    }
    static std::string Read(lua_State* L, int idx) { return AnyConvert<std::string>::From(ToAny(L, idx)); }
};

}  // namespace vornel::lua

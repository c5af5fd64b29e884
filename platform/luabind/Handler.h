#pragma once

#include <functional>
#include <memory>
#include <span>
#include <type_traits>

#include <lua.hpp>

#include "platform/core/TypeBuilder.h"
#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaFunction.h"
#include "platform/luabind/LuaValue.h"
#include "platform/luabind/NativeFunction.h"
#include "platform/luabind/StackGuard.h"
#include "platform/luabind/StackOps.h"

namespace vornel::lua {

template <class Signature>
class Handler;

// A Lua function called as a typed C++ callable. Arguments go to Lua as their typed or Any
// forms, the first result comes back as R. Errors raised by the function reach the caller as
// LuaError with message and traceback. Two handlers are equal when they hold the same Lua
// function (raw equality); empty handlers are equal to each other.
template <class R, class... A>
class Handler<R(A...)> {
public:
    Handler() = default;
    explicit Handler(LuaFunction fn) : fn_(std::move(fn)) {}

    explicit operator bool() const { return !fn_.IsNil(); }
    const LuaFunction& Function() const { return fn_; }

    R operator()(A... args) const {
        lua_State* L = fn_.State();
        if (!L) throw LuaError("attempt to call an empty handler");
        int top = lua_gettop(L);
        lua_pushcfunction(L, TracebackHandler);
        fn_.PushLive(L);
        try {
            (Stack<std::remove_cvref_t<A>>::Push(L, args), ...);
        } catch (...) {
            lua_settop(L, top);
            throw;
        }
        if (lua_pcall(L, static_cast<int>(sizeof...(A)), std::is_void_v<R> ? 0 : 1, top + 1) != LUA_OK)
            ThrowError(L, top);
        if constexpr (std::is_void_v<R>) {
            lua_settop(L, top);
        } else {
            StackGuard guard(L, top);
            try {
                return Stack<std::remove_cvref_t<R>>::Read(L, -1);
            } catch (const AnyError& e) {
                throw LuaError(std::string("bad result from handler (") + e.what() + ")");
            }
        }
    }

    friend bool operator==(const Handler& a, const Handler& b) { return a.fn_ == b.fn_; }

private:
    [[noreturn]] static void ThrowError(lua_State* L, int top) {
        StackGuard guard(L, top);
        std::string message, traceback;
        if (lua_type(L, -1) == LUA_TTABLE) {
            lua_rawgeti(L, -1, 1);
            if (const char* s = lua_tostring(L, -1)) message = s;
            lua_rawgeti(L, -2, 2);
            if (const char* s = lua_tostring(L, -1)) traceback = s;
        } else if (const char* s = lua_tostring(L, -1)) {
            message = s;
        }
        throw LuaError(message, traceback);
    }

    LuaFunction fn_;
};

namespace detail {

// A C++ callable for Lua: arguments arrive as Any and convert to the parameter types.
template <class R, class... A, std::size_t... I>
std::shared_ptr<ForeignValue> MakeNative(std::function<R(A...)> f, std::index_sequence<I...>) {
    return std::make_shared<NativeFunction>([f = std::move(f)](std::span<Any> args) -> Any {
        auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : Any(); };
        if constexpr (std::is_void_v<R>) {
            f(AnyConvert<std::remove_cvref_t<A>>::From(arg(I))...);
            return Any();
        } else {
            return AnyConvert<std::remove_cvref_t<R>>::To(f(AnyConvert<std::remove_cvref_t<A>>::From(arg(I))...));
        }
    });
}

}  // namespace detail

}  // namespace vornel::lua

namespace vornel {

// Handlers and std::function parameters accept Lua functions (nil gives an empty one).
template <class R, class... A>
struct AnyConvert<lua::Handler<R(A...)>> {
    static constexpr ValueType kind = ValueType::Function;
    static const TypeInfo* Type() { return nullptr; }
    static Any To(const lua::Handler<R(A...)>& h) { return h.Function().ToAny(); }
    static lua::Handler<R(A...)> From(const Any& v) {
        if (v.IsNone()) return {};
        lua::LuaFunction fn(lua::LuaValue::RefOf(v));
        if (fn.IsNil()) throw AnyError(std::string("function expected, got ") + Any::KindName(v.GetKind()));
        return lua::Handler<R(A...)>(fn);
    }
};

template <class R, class... A>
struct AnyConvert<std::function<R(A...)>> {
    static constexpr ValueType kind = ValueType::Function;
    static const TypeInfo* Type() { return nullptr; }
    static Any To(const std::function<R(A...)>& f) {
        if (!f) return {};
        if (auto* h = f.template target<lua::Handler<R(A...)>>()) return h->Function().ToAny();
        return Any(lua::detail::MakeNative(f, std::index_sequence_for<A...>{}));
    }
    static std::function<R(A...)> From(const Any& v) {
        auto h = AnyConvert<lua::Handler<R(A...)>>::From(v);
        if (!h) return {};
        return h;
    }
};

}  // namespace vornel

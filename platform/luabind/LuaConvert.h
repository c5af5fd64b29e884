/*
 * Converts Lua references to and from Any for reflection. LuaRef takes whatever RefOf returns,
 * while LuaTable and LuaFunction share RefConvert, which also rejects mismatched values.
 */
#pragma once

// Lua references as reflected parameters, fields and results: they travel inside Any as the
// Lua value itself.

#include "platform/core/TypeBuilder.h"
#include "platform/luabind/LuaFunction.h"
#include "platform/luabind/LuaTable.h"
#include "platform/luabind/LuaValue.h"

namespace vornel {

namespace lua::detail {
template <class R, ValueType K, const char* Expected>
struct RefConvert {
    static constexpr ValueType kind = K;
    static const TypeInfo* Type() { return nullptr; }
    static Any To(const R& r) { return r.ToAny(); }
    static R From(const Any& v) {
        // None becomes a default-constructed reference and skips the type check below.
        if (v.IsNone()) return R();
        LuaRef ref = LuaValue::RefOf(v);
        R r(ref);
        // A wrapper left nil by a non-None value counts as a mismatch; the error names the kind v
        // held.
        if (r.IsNil()) throw AnyError(std::string(Expected) + " expected, got " + Any::KindName(v.GetKind()));
        return r;
    }
};
// Named arrays, because a string literal can't be the template argument for Expected.
inline constexpr char kTable[] = "table";
inline constexpr char kFunction[] = "function";
}  // namespace lua::detail

template <>
struct AnyConvert<lua::LuaRef> {
    static constexpr ValueType kind = ValueType::Any;
    static const TypeInfo* Type() { return nullptr; }
    static Any To(const lua::LuaRef& r) { return r.ToAny(); }
    static lua::LuaRef From(const Any& v) { return lua::LuaValue::RefOf(v); }
};

// The declared kind is the general Any, so the table requirement is enforced in From.
template <>
struct AnyConvert<lua::LuaTable> : lua::detail::RefConvert<lua::LuaTable, ValueType::Any, lua::detail::kTable> {};

template <>
struct AnyConvert<lua::LuaFunction>
    : lua::detail::RefConvert<lua::LuaFunction, ValueType::Function, lua::detail::kFunction> {};

}  // namespace vornel

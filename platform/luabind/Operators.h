#pragma once

#include <memory>
#include <string>

#include "platform/core/Type.h"
#include "platform/luabind/MemberBinding.h"

struct lua_State;

namespace vornel::lua {

// Operators are statics named after the metamethods ("__add", "__mul", "__unm", "__eq",
// "__tostring", ...). A class's metatable gets one closure per operator the class or a base
// declares; the closure chooses among the overloads of both operands' classes by argument types,
// so `v * 2`, `2 * v` and `q * v` each reach their own static.

// The names that become metamethods; null-terminated.
extern const char* const kOperatorNames[];

// The binding for operator `name` of `type` (its own static of that name or its nearest base's),
// or null when the class has none.
std::unique_ptr<OperatorBinding> MakeOperator(const TypeInfo* type, const std::string& name);
// Pushes the metamethod closure; the binding must outlive the Lua state.
void PushOperator(lua_State* L, const OperatorBinding* op);

// What the binding's userdata do without operators: equal contents for values, identity
// otherwise; "Class: address", or "Class: destroyed".
int DefaultEq(lua_State* L);
int DefaultToString(lua_State* L);

}  // namespace vornel::lua

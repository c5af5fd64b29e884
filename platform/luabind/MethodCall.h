#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/luabind/LuaUserdata.h"
#include "platform/luabind/MemberBinding.h"

struct lua_State;

namespace vornel::lua {

// The instance at stack slot 1 as a pointer to `owner`'s instance; throws BindingError for a
// wrong self or a destroyed object. `member` names the member for messages.
void* CheckSelf(lua_State* L, const TypeInfo& owner, const std::string& member);
// The userdata's instance as a pointer to `owner` (a base of its type, or the type itself).
void* SelfAs(const LuaUserdata& ud, const TypeInfo* owner);

// Throws BindingError when nargs Lua arguments cannot fill the parameters.
void CheckArity(const std::string& name, const CallShape& shape, int nargs);

// Picks the candidate for the nargs arguments starting at slot `first`; throws BindingError when
// none fits. A single candidate of the call's arity is taken without scoring, so that its own
// argument check reports what is wrong.
std::size_t SelectOverload(lua_State* L, const std::string& name, int first, int nargs,
                           std::span<const Candidate> candidates);
// The best-fitting candidate by argument types, or -1 when none accepts the arguments.
int BestOverload(lua_State* L, int first, int nargs, std::span<const Candidate> candidates);

// Converts the arguments to the parameters, calls `o` on `self` and pushes the result and the
// out arguments; returns how many values it pushed.
int CallOverload(lua_State* L, const std::string& name, const Overload& o, const CallShape& shape, void* self,
                 int first, int nargs);

// Generic bound method (upvalue 1: MethodBinding) and constructor (upvalue 1: TypeInfo).
int MethodCallImpl(lua_State* L);
int ConstructImpl(lua_State* L);

}  // namespace vornel::lua

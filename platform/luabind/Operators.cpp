/*
 * Runs the operator metamethods that classes declare as statics. MakeOperator looks up the static
 * for a type and describes it in an OperatorBinding; PushOperator puts a raw pointer to that in a
 * closure, so the binding must outlive the closure. When Lua calls it, OperatorImpl gathers
 * candidates from the operands' classes, picks one and hands it to CallOverload. Equality and
 * conversion to text fall back to the defaults below where the other operators raise an error.
 */
#include "platform/luabind/Operators.h"

#include <string_view>
#include <vector>

#include <lua.hpp>

#include "platform/luabind/Guard.h"
#include "platform/luabind/LuaUserdata.h"
#include "platform/luabind/MethodCall.h"
#include "platform/luabind/StackGuard.h"

namespace vornel::lua {

const char* const kOperatorNames[] = {
    "__add", "__sub", "__mul", "__div", "__mod", "__pow", "__idiv", "__band", "__bor", "__bxor", "__shl", "__shr",
    "__concat", "__eq", "__lt", "__le", "__unm", "__bnot", "__len", "__tostring", nullptr,
};

namespace {

// A unary name missing here would be treated as binary, and the repeated operand would count as a
// second argument.
bool IsUnary(std::string_view name) {
    return name == "__unm" || name == "__bnot" || name == "__len" || name == "__tostring";
}

// The nearest class that declares the static wins; overloads of the same name in its bases are not
// added.
const MethodInfo* FindOperator(const TypeInfo* type, const std::string& name) {
    for (const TypeInfo* t = type; t; t = t->Base())
        for (const auto& m : t->Methods())
            if (m.isStatic && m.name == name) return &m;
    return nullptr;
}

int OperatorImpl(lua_State* L);

// The same operator in the metatable of the operand at idx, when it is one of ours.
const OperatorBinding* OperatorOf(lua_State* L, int idx, const std::string& name) {
    if (lua_type(L, idx) != LUA_TUSERDATA) return nullptr;
    StackGuard guard(L);
    if (!lua_getmetatable(L, idx)) return nullptr;
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, -2);
    // Another function may sit under this name in the metatable, so upvalue 1 is read as a binding
    // only from a closure over OperatorImpl.
    if (lua_tocfunction(L, -1) != Guarded<OperatorImpl> || !lua_getupvalue(L, -1, 1)) return nullptr;
    return static_cast<const OperatorBinding*>(lua_touserdata(L, -1));
}

// Upvalue 1: the OperatorBinding of the metatable Lua took the metamethod from.
int OperatorImpl(lua_State* L) {
    auto* op = static_cast<const OperatorBinding*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (op->unary) lua_settop(L, 1);
    int nargs = lua_gettop(L);
    bool eq = op->name == "__eq";
    bool tostring = op->name == "__tostring";
    if (tostring) {
        auto* ud = LuaUserdata::At(L, 1);
        // A destroyed object gets the default text before any overload could be called with it.
        if (!ud || ud->IsDestroyed()) return DefaultToString(L);
    }
    // The other operand's class may declare overloads of its own (`Quaternion * Vector3` is
    // Quaternion's, whichever operand Lua asked first).
    const OperatorBinding* other = nullptr;
    for (int i = 1; i <= nargs && !other; ++i) {
        const OperatorBinding* b = OperatorOf(L, i, op->name);
        // Methods are compared, not bindings: two classes inheriting one static have separate
        // bindings, and merging those would list its overloads twice.
        if (b && b->method != op->method) other = b;
    }
    std::vector<Candidate> merged;
    std::span<const Candidate> candidates = op->candidates;
    if (other) {
        merged = op->candidates;
        merged.insert(merged.end(), other->candidates.begin(), other->candidates.end());
        candidates = merged;
    }
    std::size_t pick = 0;
    // BestOverload reports no match as -1 instead of throwing, so comparing values that no
    // overload accepts still gives an answer.
    if (eq || tostring) {
        int best = BestOverload(L, 1, nargs, candidates);
        if (best < 0) return eq ? DefaultEq(L) : DefaultToString(L);
        pick = static_cast<std::size_t>(best);
    } else {
        pick = SelectOverload(L, op->qualified, 1, nargs, candidates);
    }
    std::size_t own = op->candidates.size();
    // Own candidates come first in the merged list: with 2 of them, pick 3 is the other method's
    // overload 1.
    const Overload& o = pick < own ? op->method->overloads[pick] : other->method->overloads[pick - own];
    return CallOverload(L, op->qualified, o, candidates[pick].shape, nullptr, 1, nargs);
}

}  // namespace

std::unique_ptr<OperatorBinding> MakeOperator(const TypeInfo* type, const std::string& name) {
    const MethodInfo* m = FindOperator(type, name);
    if (!m || m->overloads.empty()) return nullptr;
    auto op = std::make_unique<OperatorBinding>();
    op->type = type;
    op->method = m;
    op->name = name;
    op->qualified = type->Name() + "." + name;
    op->unary = IsUnary(name);
    // The order must match the method's overloads, since OperatorImpl uses one index for both.
    for (const auto& o : m->overloads) op->candidates.push_back({&o.params, CallShape::Of(o)});
    return op;
}

void PushOperator(lua_State* L, const OperatorBinding* op) {
    lua_pushlightuserdata(L, const_cast<OperatorBinding*>(op));
    lua_pushcclosure(L, Guarded<OperatorImpl>, 1);
}

// Lua itself answers true for a userdata compared with itself and does not call __eq, so this
// decides only between distinct userdata.
int DefaultEq(lua_State* L) {
    auto* a = LuaUserdata::At(L, 1);
    auto* b = LuaUserdata::At(L, 2);
    bool eq = a && b && a->kind == LuaUserdata::Kind::Value && b->kind == LuaUserdata::Kind::Value &&
              a->value.Boxed() && b->value.Boxed() && a->value.Boxed()->Equals(*b->value.Boxed());
    lua_pushboolean(L, eq);
    return 1;
}

int DefaultToString(lua_State* L) {
    auto* ud = LuaUserdata::At(L, 1);
    if (!ud) {
        lua_pushstring(L, "userdata");
        return 1;
    }
    if (ud->kind == LuaUserdata::Kind::Opaque) {
        lua_pushstring(L, ud->value.ToString().c_str());
    } else if (ud->IsDestroyed()) {
        lua_pushfstring(L, "%s: destroyed", ud->Name());
    } else {
        lua_pushfstring(L, "%s: %p", ud->Name(), ud->Self());
    }
    return 1;
}

}  // namespace vornel::lua

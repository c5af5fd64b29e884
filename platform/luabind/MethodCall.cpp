#include "platform/luabind/MethodCall.h"

#include <algorithm>
#include <array>
#include <set>
#include <span>

#include <lua.hpp>

#include "platform/luabind/BindingError.h"
#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaStack.h"

namespace vornel::lua {

void* SelfAs(const LuaUserdata& ud, const TypeInfo* owner) {
    void* p = ud.Self();
    if (ud.kind != LuaUserdata::Kind::Value) return p;
    for (const TypeInfo* t = ud.type; t && t != owner; t = t->Base()) p = t->toBase(p);
    return p;
}

void* CheckSelf(lua_State* L, const TypeInfo& owner, const std::string& member) {
    auto* ud = LuaUserdata::At(L, 1);
    bool instance = ud && (ud->kind == LuaUserdata::Kind::Object || ud->kind == LuaUserdata::Kind::Value);
    if (!instance || !ud->type || !ud->type->IsA(owner))
        throw BindingError("bad self to '" + member + "' (" + owner.Name() + " expected, got " + DescribeSlot(L, 1) +
                           "; call methods with ':')");
    if (ud->IsDestroyed()) throw BindingError("attempt to use '" + member + "' of a destroyed " + ud->Name());
    return SelfAs(*ud, &owner);
}

namespace {

struct Shape {
    int total = 0;     // declared parameters
    int inputs = 0;    // parameters Lua passes (out parameters may be left out)
    int required = 0;  // inputs that are not optional
};

Shape ShapeOf(const std::vector<ParamInfo>& params) {
    Shape s;
    s.total = static_cast<int>(params.size());
    for (const auto& p : params) {
        if (p.out) continue;
        ++s.inputs;
        if (!p.optional) s.required = s.inputs;
    }
    return s;
}

bool Fits(const Shape& s, int nargs) { return nargs == s.total || (nargs >= s.required && nargs <= s.inputs); }

std::string Arities(const std::vector<const std::vector<ParamInfo>*>& signatures) {
    std::set<int> counts;
    for (auto* sig : signatures) counts.insert(ShapeOf(*sig).inputs);
    std::string out;
    std::size_t i = 0;
    for (int c : counts) {
        if (i > 0) out += (i + 1 == counts.size()) ? " or " : ", ";
        out += std::to_string(c);
        ++i;
    }
    return out + (counts.size() == 1 && *counts.begin() == 1 ? " argument" : " arguments");
}

std::string ArgTypes(lua_State* L, int first, int nargs) {
    std::string out = "(";
    for (int i = 0; i < nargs; ++i) out += (i ? ", " : "") + DescribeSlot(L, first + i);
    return out + ")";
}

// Lua slot for each parameter (0 when the parameter gets no argument).
int SlotFor(const std::vector<ParamInfo>& params, std::size_t index, int first, int nargs) {
    if (nargs == static_cast<int>(params.size())) return first + static_cast<int>(index);
    int slot = first;
    for (std::size_t i = 0; i < index; ++i)
        if (!params[i].out) ++slot;
    if (params[index].out || slot >= first + nargs) return 0;
    return slot;
}

int Score(lua_State* L, const std::vector<ParamInfo>& params, int first, int nargs) {
    int total = 0;
    for (std::size_t i = 0; i < params.size(); ++i) {
        int slot = SlotFor(params, i, first, nargs);
        if (!slot) continue;
        int s = ArgScore(L, slot, params[i]);
        if (s == 0) return -1;
        total += s;
    }
    return total;
}

// Converts the arguments, calls, and pushes the result and the out arguments.
template <class Call>
int InvokeWith(lua_State* L, const std::string& name, const std::vector<ParamInfo>& params, const ParamInfo& result,
               int first, int nargs, Call&& call) {
    std::array<Any, 8> small;
    std::vector<Any> large;
    std::span<Any> args;
    if (params.size() <= small.size()) {
        args = std::span<Any>(small.data(), params.size());
    } else {
        large.resize(params.size());
        args = large;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        int slot = SlotFor(params, i, first, nargs);
        if (slot) args[i] = CheckArg(L, slot, params[i], ArgSite{name, slot - first + 1});
    }
    Any r;
    try {
        r = call(args);
    } catch (const AnyError& e) {
        throw BindingError("bad argument to '" + name + "' (" + e.what() + ")");
    } catch (const TypeError& e) {
        throw BindingError(name + ": " + e.what());
    } catch (const LuaError&) {
        throw;
    } catch (const BindingError&) {
        throw;
    } catch (const std::exception& e) {
        throw BindingError(name + ": " + e.what());
    }
    int pushed = 0;
    if (result.kind != ValueType::Void) {
        PushAny(L, r);
        ++pushed;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (!params[i].out) continue;
        PushAny(L, args[i]);
        ++pushed;
    }
    return pushed;
}

}  // namespace

void CheckArity(const std::string& name, const std::vector<ParamInfo>& params, int nargs) {
    Shape s = ShapeOf(params);
    if (Fits(s, nargs)) return;
    if (nargs < s.required)
        throw BindingError("too few arguments to '" + name + "' (expected " + std::to_string(s.required) + ", got " +
                           std::to_string(nargs) + ")");
    throw BindingError("too many arguments to '" + name + "' (expected " + std::to_string(s.inputs) + ", got " +
                       std::to_string(nargs) + ")");
}

std::size_t SelectOverload(lua_State* L, const std::string& name, int first, int nargs,
                           const std::vector<const std::vector<ParamInfo>*>& signatures) {
    if (signatures.size() == 1) {
        CheckArity(name, *signatures[0], nargs);
        return 0;
    }
    std::size_t fitting = 0;
    std::size_t only = 0;
    for (std::size_t i = 0; i < signatures.size(); ++i) {
        if (!Fits(ShapeOf(*signatures[i]), nargs)) continue;
        ++fitting;
        only = i;
    }
    // A single overload of that arity reports its own argument errors.
    if (fitting == 1) return only;
    int best = -1;
    std::size_t pick = 0;
    bool anyFits = fitting > 0;
    for (std::size_t i = 0; i < signatures.size(); ++i) {
        if (!Fits(ShapeOf(*signatures[i]), nargs)) continue;
        int score = Score(L, *signatures[i], first, nargs);
        if (score > best) {
            best = score;
            pick = i;
        }
    }
    if (best >= 0) return pick;
    throw BindingError("no matching overload of '" + name + "' for " +
                       (anyFits ? ArgTypes(L, first, nargs) : std::to_string(nargs) + " arguments") +
                       " (overloads take " + Arities(signatures) + ")");
}

int MethodCallImpl(lua_State* L) {
    auto* mb = static_cast<const MethodBinding*>(lua_touserdata(L, lua_upvalueindex(1)));
    void* self = nullptr;
    int first = 1;
    if (mb->instance) {
        self = CheckSelf(L, *mb->owner, mb->qualified);
        first = 2;
    }
    int nargs = lua_gettop(L) - first + 1;
    const auto& overloads = mb->method->overloads;
    std::size_t pick = 0;
    if (overloads.size() > 1) {
        std::vector<const std::vector<ParamInfo>*> sigs;
        sigs.reserve(overloads.size());
        for (const auto& o : overloads) sigs.push_back(&o.params);
        pick = SelectOverload(L, mb->qualified, first, nargs, sigs);
    } else {
        CheckArity(mb->qualified, overloads[0].params, nargs);
    }
    const Overload& o = overloads[pick];
    if (o.binding) return static_cast<const FastMethodPath*>(o.binding.get())->call(L);
    return InvokeWith(L, mb->qualified, o.params, o.result, first, nargs,
                      [&](std::span<Any> args) { return o.invoke(self, args); });
}

int ConstructImpl(lua_State* L) {
    auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    const auto& ctors = type->Constructors();
    if (ctors.empty()) throw BindingError("'" + type->Name() + "' has no constructor");
    int first = 2;  // slot 1 is the class table
    int nargs = lua_gettop(L) - 1;
    std::vector<const std::vector<ParamInfo>*> sigs;
    sigs.reserve(ctors.size());
    for (const auto& c : ctors) sigs.push_back(&c.params);
    const ConstructorInfo& c = ctors[SelectOverload(L, type->Name(), first, nargs, sigs)];
    ParamInfo result{ValueType::Any};
    return InvokeWith(L, type->Name(), c.params, result, first, nargs,
                      [&](std::span<Any> args) { return c.create(args); });
}

}  // namespace vornel::lua

/*
 * Turns a Lua call into a C++ member call. MethodCallImpl and ConstructImpl read their description
 * from upvalue 1, find where the arguments start, and pick an overload by argument count first and
 * by type scores only when that leaves a choice. CallOverload then takes one of two routes:
 * CallDirect fills plain slots when each parameter has an argument, and Invoke builds a buffer of
 * Any that also handles missing, out and variadic parameters. Errors leave as C++ exceptions.
 */
#include "platform/luabind/MethodCall.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

#include <lua.hpp>

#include "platform/luabind/ArgBuffer.h"
#include "platform/luabind/BindingError.h"
#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaStack.h"

namespace vornel::lua {

// The variadic parameter must come last, since Invoke takes the parameters before the last one as
// the fixed ones. For (a, out b, optional c) the result is total 3, inputs 2, required 1.
CallShape CallShape::Of(const std::vector<ParamInfo>& params) {
    CallShape s;
    for (const auto& p : params) {
        if (p.variadic) {
            s.variadic = true;
            continue;
        }
        ++s.total;
        if (p.out) continue;
        ++s.inputs;
        // Taking the running count makes an optional parameter before a required one required too:
        // (a, optional b, c) gives 3, because Lua arguments are matched by position.
        if (!p.optional) s.required = s.inputs;
    }
    return s;
}

CallShape CallShape::Of(const Overload& o) {
    CallShape s = Of(o.params);
    // ReadSlot picks the slot field by the parameter's declared kind, so each kind the DirectCall
    // reads must equal it; a single mismatch turns the direct route off for this overload.
    s.direct = o.direct && !s.variadic && s.total == s.inputs && o.direct.kinds.size() == o.params.size();
    for (std::size_t i = 0; s.direct && i < o.params.size(); ++i) s.direct = o.direct.kinds[i] == o.params[i].kind;
    return s;
}

// The owner must be the userdata's type or one of its bases, which CheckSelf establishes with IsA.
// An Object pointer is returned unchanged; a value pointer is adjusted by toBase once per level,
// so reaching a grandparent takes two steps.
void* SelfAs(const LuaUserdata& ud, const TypeInfo* owner) {
    void* p = ud.Self();
    if (ud.kind != LuaUserdata::Kind::Value) return p;
    for (const TypeInfo* t = ud.type; t && t != owner; t = t->Base()) p = t->toBase(p);
    return p;
}

// A missing userdata or type is ruled out before IsA reads the type, and only then is the object
// asked whether it is destroyed. Views and opaque userdata count as a wrong self.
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

// "1 or 2 arguments"; a variadic tail taking m or more hides the fixed counts from m up.
std::string Arities(std::span<const Candidate> candidates) {
    // The smallest required count among the variadic overloads, or -1 without any. Fixed overloads
    // of 1 and 3 inputs with a variadic one requiring 2 give "1 or 2 or more arguments"; the 3 is
    // covered by the tail.
    int rest = -1;
    for (const auto& c : candidates)
        if (c.shape.variadic && (rest < 0 || c.shape.required < rest)) rest = c.shape.required;
    std::set<int> counts;
    for (const auto& c : candidates)
        if (!c.shape.variadic && (rest < 0 || c.shape.inputs < rest)) counts.insert(c.shape.inputs);
    std::vector<std::string> items;
    for (int n : counts) items.push_back(std::to_string(n));
    if (rest >= 0) items.push_back(std::to_string(rest) + " or more");
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += (i + 1 == items.size()) ? " or " : ", ";
        out += items[i];
    }
    bool one = items.size() == 1 && rest < 0 && *counts.begin() == 1;
    return out + (one ? " argument" : " arguments");
}

std::string ArgTypes(lua_State* L, int first, int nargs) {
    std::string out = "(";
    for (int i = 0; i < nargs; ++i) out += (i ? ", " : "") + DescribeSlot(L, first + i);
    return out + ")";
}

// Lua slot for each declared parameter (0 when the parameter gets no argument).
int SlotFor(const std::vector<ParamInfo>& params, const CallShape& shape, std::size_t index, int first, int nargs) {
    // A count equal to total means the out parameters got placeholders, so positions match one to
    // one. For (a, out b, c) with first 2, three arguments put c in slot 4; two arguments put c in
    // slot 3 and leave b without a slot.
    if (!shape.variadic && nargs == shape.total) return first + static_cast<int>(index);
    int slot = first;
    for (std::size_t i = 0; i < index; ++i)
        if (!params[i].out) ++slot;
    if (params[index].out || slot >= first + nargs) return 0;
    return slot;
}

// Returns -1 as soon as one argument is not accepted, otherwise the sum of the scores. Parameters
// without an argument add nothing, so a call without arguments scores 0, which is still a match.
int Score(lua_State* L, const Candidate& c, int first, int nargs) {
    const auto& params = *c.params;
    int total = 0;
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (params[i].variadic) break;  // the rest take anything
        int slot = SlotFor(params, c.shape, i, first, nargs);
        if (!slot) continue;
        int s = ArgScore(L, slot, params[i]);
        if (s == 0) return -1;
        total += s;
    }
    return total;
}

}  // namespace

void CheckArity(const std::string& name, const CallShape& shape, int nargs) {
    if (shape.Fits(nargs)) return;
    if (nargs < shape.required)
        throw BindingError("too few arguments to '" + name + "' (expected " + (shape.variadic ? "at least " : "") +
                           std::to_string(shape.required) + ", got " + std::to_string(nargs) + ")");
    // Only fixed lists get here, as a variadic shape fails Fits just below required. A count
    // between inputs and total is also refused: (a, out b, out c) takes 1 or 3 arguments, and 2
    // gives "expected 1, got 2".
    throw BindingError("too many arguments to '" + name + "' (expected " + std::to_string(shape.inputs) + ", got " +
                       std::to_string(nargs) + ")");
}

int BestOverload(lua_State* L, int first, int nargs, std::span<const Candidate> candidates) {
    int best = -1;
    // Accepted scores are at least 0 and best starts at -1, so pick is set before a tie can use it
    // as an index. Other ties keep the earlier candidate.
    int pick = -1;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        if (!c.shape.Fits(nargs)) continue;
        int score = Score(L, c, first, nargs);
        if (score < 0) continue;
        // On a tie a fixed parameter list wins over one with a variadic tail.
        bool better = score > best ||
                      (score == best && !c.shape.variadic && candidates[static_cast<std::size_t>(pick)].shape.variadic);
        if (!better) continue;
        best = score;
        pick = static_cast<int>(i);
    }
    return pick;
}

std::size_t SelectOverload(lua_State* L, const std::string& name, int first, int nargs,
                           std::span<const Candidate> candidates) {
    if (candidates.size() == 1) {
        CheckArity(name, candidates[0].shape, nargs);
        return 0;
    }
    std::size_t fitting = 0;
    std::size_t only = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!candidates[i].shape.Fits(nargs)) continue;
        ++fitting;
        only = i;
    }
    // With several fitting overloads, only holds just the last of them, so scoring has to decide.
    if (fitting == 1) return only;
    int pick = BestOverload(L, first, nargs, candidates);
    if (pick >= 0) return static_cast<std::size_t>(pick);
    throw BindingError("no matching overload of '" + name + "' for " +
                       (fitting > 0 ? ArgTypes(L, first, nargs) : std::to_string(nargs) + " arguments") +
                       " (overloads take " + Arities(candidates) + ")");
}

namespace {

// An exception from the member itself, as the error Lua sees.
[[noreturn]] void RethrowFromMember(const std::string& name) {
    // Must run inside a catch block, because the bare throw picks up the exception being handled.
    // LuaError and BindingError pass unchanged, as does anything not derived from std::exception,
    // whose handler stays last so that it cannot take the types above it.
    try {
        throw;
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
}

// The argument for a direct call's slot; values other than numbers and booleans go to `boxed`.
inline void ReadSlot(lua_State* L, int slot, const ParamInfo& param, const std::string& name, int pos,
                     ArgSlot& out, ArgBuffer& boxed) {
    switch (param.kind) {
        case ValueType::Bool:
            if (lua_isboolean(L, slot)) {
                out.b = lua_toboolean(L, slot) != 0;
                return;
            }
            out.b = CheckArg(L, slot, param, ArgSite{name, pos}).AsBool();
            return;
        case ValueType::Int32:
            if (lua_isinteger(L, slot)) {
                lua_Integer v = lua_tointeger(L, slot);
                // An integer outside 32 bits, such as 3000000000, is not narrowed here but left to
                // CheckArg.
                if (v >= INT32_MIN && v <= INT32_MAX) {
                    out.i = v;
                    return;
                }
            }
            out.i = CheckArg(L, slot, param, ArgSite{name, pos}).AsInt();
            return;
        case ValueType::Int64:
        case ValueType::Enum:
            if (lua_isinteger(L, slot)) {
                out.i = lua_tointeger(L, slot);
                return;
            }
            out.i = CheckArg(L, slot, param, ArgSite{name, pos}).AsInt();
            return;
        case ValueType::Float:
        case ValueType::Double:
            // The type is tested because lua_isnumber would also accept a string such as "12"; a
            // Lua integer passes and is converted.
            if (lua_type(L, slot) == LUA_TNUMBER) {
                out.f = lua_tonumber(L, slot);
                return;
            }
            out.f = CheckArg(L, slot, param, ArgSite{name, pos}).AsFloat();
            return;
        case ValueType::Value:
            // The direct call copies the value out before it runs, so the userdata's own copy will do.
            if (auto* ud = LuaUserdata::At(L, slot);
                ud && ud->kind == LuaUserdata::Kind::Value && ud->type == param.type && ud->value.Boxed()) {
                // Only a value of the parameter's exact type is taken here; one of a derived class
                // goes to CheckArg.
                out.any = &ud->value;
                return;
            }
            break;
        default: break;
    }
    // The slot keeps a pointer into boxed, so boxed must outlive the call and its elements must
    // not move. CallDirect creates it for n values, and each parameter adds at most one.
    boxed.Emplace([&] { return CheckArg(L, slot, param, ArgSite{name, pos}); });
    out.any = &boxed[boxed.Size() - 1];
}

// A call through the overload's DirectCall: every parameter has its argument at first + i.
int CallDirect(lua_State* L, const std::string& name, const Overload& o, void* self, int first) {
    const auto& params = o.params;
    std::size_t n = params.size();
    std::array<ArgSlot, ArgBuffer::kInline> small;
    std::vector<ArgSlot> large;
    ArgSlot* slots = small.data();
    if (n > small.size()) {
        large.resize(n);
        slots = large.data();
    }
    ArgBuffer boxed(n);  // the arguments that are not numbers or booleans
    for (std::size_t i = 0; i < n; ++i)
        ReadSlot(L, first + static_cast<int>(i), params[i], name, static_cast<int>(i) + 1, slots[i], boxed);
    // Only the call itself is in the try block, so errors raised while reading the arguments do
    // not pass through RethrowFromMember.
    Any r = [&] {
        try {
            return o.direct(self, slots);
        } catch (...) {
            RethrowFromMember(name);
        }
    }();
    if (o.result.kind == ValueType::Void) return 0;
    PushAny(L, r);
    return 1;
}

// CheckArg with the plain numbers and booleans read here, without a call per argument.
inline Any ReadArg(lua_State* L, int slot, const ParamInfo& param, const std::string& name, int pos) {
    switch (param.kind) {
        case ValueType::Int32:
            if (lua_isinteger(L, slot)) {
                lua_Integer v = lua_tointeger(L, slot);
                if (v >= INT32_MIN && v <= INT32_MAX) return Any(static_cast<std::int64_t>(v));
            }
            break;
        case ValueType::Int64:
        case ValueType::Enum:
            if (lua_isinteger(L, slot)) return Any(static_cast<std::int64_t>(lua_tointeger(L, slot)));
            break;
        case ValueType::Float:
        case ValueType::Double:
            if (lua_type(L, slot) == LUA_TNUMBER) return Any(static_cast<double>(lua_tonumber(L, slot)));
            break;
        case ValueType::Bool:
            if (lua_isboolean(L, slot)) return Any(lua_toboolean(L, slot) != 0);
            break;
        default: break;
    }
    return CheckArg(L, slot, param, ArgSite{name, pos});
}

// Converts the arguments, calls, and pushes the result and the out arguments.
template <class Call>
int Invoke(lua_State* L, const std::string& name, const std::vector<ParamInfo>& params, ValueType result,
           const CallShape& shape, int first, int nargs, Call&& call) {
    std::size_t fixed = params.size() - (shape.variadic ? 1 : 0);
    int restFirst = first + shape.inputs;
    // Further arguments start after all the inputs, given or not. For (a, ...) with first 2 and 4
    // arguments, restFirst and rest are both 3. For (a, optional b, ...) with first 1 and 1
    // argument the difference is -1, which max turns into 0.
    int rest = shape.variadic ? std::max(0, first + nargs - restFirst) : 0;
    std::size_t count = fixed + static_cast<std::size_t>(rest);
    ArgBuffer args(count + 1);  // the result goes last
    bool outs = shape.total > shape.inputs;
    // Out parameters can shift the slots, so each position is looked up; a parameter without an
    // argument gets an empty entry, which keeps args lined up with params.
    if (outs || shape.variadic) {
        for (std::size_t i = 0; i < fixed; ++i) {
            int slot = SlotFor(params, shape, i, first, nargs);
            if (slot)
                args.Emplace([&] { return ReadArg(L, slot, params[i], name, slot - first + 1); });
            else
                args.EmplaceNone();
        }
    } else {
        // Parameter i takes slot first + i; optional ones past the last argument get none.
        std::size_t given = std::min(fixed, static_cast<std::size_t>(nargs));
        for (std::size_t i = 0; i < given; ++i) {
            int slot = first + static_cast<int>(i);
            args.Emplace([&] { return ReadArg(L, slot, params[i], name, static_cast<int>(i) + 1); });
        }
        for (std::size_t i = given; i < fixed; ++i) args.EmplaceNone();
    }
    for (int slot = restFirst; slot < restFirst + rest; ++slot) args.Emplace([&] { return ToAny(L, slot); });
    std::span<Any> passed = args.Span();
    try {
        // The call runs while passed still points into args, so the place for its result,
        // args[count], was reserved at the start. The span was taken before that and covers the
        // arguments only.
        args.Emplace([&] { return call(passed); });
    } catch (...) {
        RethrowFromMember(name);
    }
    int pushed = 0;
    if (result != ValueType::Void) {
        PushAny(L, args[count]);
        ++pushed;
    }
    // Out values are read back from the argument buffer after the call and follow the result in
    // declared order, also when Lua passed placeholders for them.
    for (std::size_t i = 0; outs && i < fixed; ++i) {
        if (!params[i].out) continue;
        PushAny(L, args[i]);
        ++pushed;
    }
    return pushed;
}

}  // namespace

// The caller must have checked the arity, as neither route does. A call that leaves out optional
// parameters goes to Invoke, since CallDirect reads a slot for each parameter.
int CallOverload(lua_State* L, const std::string& name, const Overload& o, const CallShape& shape, void* self,
                 int first, int nargs) {
    if (shape.direct && nargs == shape.total) return CallDirect(L, name, o, self, first);
    return Invoke(L, name, o.params, o.result.kind, shape, first, nargs,
                  [&](std::span<Any> args) { return o.invoke(self, args); });
}

// Self is checked before the arity, and first then skips it so that nargs counts declared
// arguments only. The shapes must be in the order of the method's overloads, as one index serves
// both.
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
    if (overloads.size() == 1) {
        const Overload& o = overloads[0];
        const CallShape& shape = mb->shapes[0];
        if (!shape.Fits(nargs)) CheckArity(mb->qualified, shape, nargs);
        // A fast path reads the stack by itself, so the stack must still be as Lua passed it, self
        // included.
        if (o.binding) return static_cast<const FastMethodPath*>(o.binding.get())->call(L);
        return CallOverload(L, mb->qualified, o, shape, self, first, nargs);
    } else {
        std::array<Candidate, 8> small;
        std::vector<Candidate> large;
        std::span<Candidate> candidates(small.data(), overloads.size());
        // Up to 8 candidates need no heap allocation; a longer list goes to the vector.
        if (overloads.size() > small.size()) {
            large.resize(overloads.size());
            candidates = large;
        }
        for (std::size_t i = 0; i < overloads.size(); ++i) candidates[i] = {&overloads[i].params, mb->shapes[i]};
        pick = SelectOverload(L, mb->qualified, first, nargs, candidates);
    }
    const Overload& o = overloads[pick];
    if (o.binding) return static_cast<const FastMethodPath*>(o.binding.get())->call(L);
    return CallOverload(L, mb->qualified, o, mb->shapes[pick], self, first, nargs);
}

// The shapes are worked out on each call, in constructor order, so pick indexes both lists.
// Passing ValueType::Any as the result kind makes Invoke push what create returns.
int ConstructImpl(lua_State* L) {
    auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    const auto& ctors = type->Constructors();
    if (ctors.empty()) throw BindingError("'" + type->Name() + "' has no constructor");
    int first = 2;  // slot 1 is the class table
    int nargs = lua_gettop(L) - 1;
    std::vector<Candidate> candidates;
    candidates.reserve(ctors.size());
    for (const auto& c : ctors) candidates.push_back({&c.params, CallShape::Of(c.params)});
    std::size_t pick = SelectOverload(L, type->Name(), first, nargs, candidates);
    const ConstructorInfo& c = ctors[pick];
    return Invoke(L, type->Name(), c.params, ValueType::Any, candidates[pick].shape, first, nargs,
                  [&](std::span<Any> args) { return c.create(args); });
}

}  // namespace vornel::lua

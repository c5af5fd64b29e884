/*
 * Generates Lua call functions and property accessors at compile time for C++ members passed as
 * template arguments, and attaches them to the type description. FastTypeBuilder first registers a
 * member through TypeBuilder, then looks up the entry just added and sets its binding, so the
 * order of these two steps matters. For a method, Guarded runs MethodThunk, which runs CallMethod:
 * it takes the MethodBinding from upvalue 1, checks self and the argument count, converts the
 * arguments, calls the member and pushes the result. Property accessors receive self and their
 * PropertyBinding as parameters instead.
 */
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include <lua.hpp>

#include "platform/core/TypeBuilder.h"
#include "platform/luabind/BindingError.h"
#include "platform/luabind/Guard.h"
#include "platform/luabind/MemberBinding.h"
#include "platform/luabind/MethodCall.h"
#include "platform/luabind/StackOps.h"

namespace vornel::lua {

namespace fast {

template <class F>
struct MemberFn;
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Args = std::tuple<A...>;
};
// Inherits the non-const form, so a const method yields the same Class, Result and Args.
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};

template <class Args>
constexpr bool TakesRest = false;
template <class... A>
constexpr bool TakesRest<std::tuple<A...>> = (IsRestArgs<A> || ...);

// For a T derived from Object, p must hold an Object pointer. The cast goes back through Object*
// so the compiler can adjust the address when Object is not at the start of T; casting void*
// straight to T* would skip that adjustment.
template <class T>
T* SelfCast(void* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return static_cast<T*>(static_cast<Object*>(p));
    } else {
        return static_cast<T*>(p);
    }
}

inline void CheckCount(const MethodBinding& mb, int expected, int got) {
    if (got == expected) return;
    throw BindingError(std::string(got < expected ? "too few" : "too many") + " arguments to '" + mb.qualified +
                       "' (expected " + std::to_string(expected) + ", got " + std::to_string(got) + ")");
}

// The tuple pointer is never read; it only lets the compiler deduce A. Returns the number of Lua
// results, 0 for void and 1 otherwise.
template <auto Fn, class... A, std::size_t... I>
int CallMethod(lua_State* L, std::tuple<A...>*, std::index_sequence<I...>) {
    using Traits = MemberFn<decltype(Fn)>;
    using T = typename Traits::Class;
    using R = typename Traits::Result;
    auto* mb = static_cast<const MethodBinding*>(lua_touserdata(L, lua_upvalueindex(1)));
    T* self = SelfCast<T>(CheckSelf(L, *mb->owner, mb->qualified));
    CheckCount(*mb, static_cast<int>(sizeof...(A)), lua_gettop(L) - 1);
    // Arguments are converted before the call, in order, so errors name the first bad one.
    std::tuple<Plain<A>...> args{Stack<Plain<A>>::Check(L, static_cast<int>(I) + 2, ArgSite{mb->qualified, static_cast<int>(I) + 1})...};
    if constexpr (std::is_void_v<R>) {
        (self->*Fn)(std::get<I>(args)...);
        return 0;
    } else {
        Stack<Plain<R>>::Push(L, (self->*Fn)(std::get<I>(args)...));
        return 1;
    }
}

// Adds the method name to exceptions thrown by the C++ method itself. BindingError and LuaError
// pass through unchanged, and their handlers must stay ahead of the general one. Anything not
// derived from std::exception travels on to Guarded.
template <auto Fn>
int MethodThunk(lua_State* L) {
    using Args = typename MemberFn<decltype(Fn)>::Args;
    try {
        return CallMethod<Fn>(L, static_cast<Args*>(nullptr), std::make_index_sequence<std::tuple_size_v<Args>>{});
    } catch (const BindingError&) {
        throw;
    } catch (const LuaError&) {
        throw;
    } catch (const std::exception& e) {
        auto* mb = static_cast<const MethodBinding*>(lua_touserdata(L, lua_upvalueindex(1)));
        throw BindingError(mb->qualified + ": " + e.what());
    }
}

template <class F>
struct FieldOf;
template <class C, class V>
struct FieldOf<V C::*> {
    using Class = C;
    using Value = V;
};

template <auto Member>
int GetField(lua_State* L, void* self, const PropertyBinding&) {
    using F = FieldOf<decltype(Member)>;
    Stack<typename F::Value>::Push(L, SelfCast<typename F::Class>(self)->*Member);
    return 1;
}

template <auto Member>
void SetField(lua_State* L, void* self, int idx, const PropertyBinding& p) {
    using F = FieldOf<decltype(Member)>;
    // A failed conversion throws before the assignment, so the field keeps its old value.
    SelfCast<typename F::Class>(self)->*Member = Stack<typename F::Value>::Check(L, idx, ArgSite{p.qualified, 0});
}

template <auto Getter>
int GetProperty(lua_State* L, void* self, const PropertyBinding&) {
    using Traits = MemberFn<decltype(Getter)>;
    Stack<Plain<typename Traits::Result>>::Push(L, (SelfCast<typename Traits::Class>(self)->*Getter)());
    return 1;
}

// The Lua value is converted to the getter's plain result type, not to the setter's parameter
// type, so the setter must accept that type.
template <auto Getter, auto Setter>
void SetProperty(lua_State* L, void* self, int idx, const PropertyBinding& p) {
    using Traits = MemberFn<decltype(Getter)>;
    (SelfCast<typename Traits::Class>(self)->*Setter)(
        Stack<Plain<typename Traits::Result>>::Check(L, idx, ArgSite{p.qualified, 0}));
}

}  // namespace fast

// A TypeBuilder that also generates direct Lua functions for members named at compile time,
// skipping the Any-based invokers when Lua calls them (the generic description stays, for
// content loading and for C++ callers). Methods with out parameters, a variadic tail or overloads
// keep the generic path.
//   FastTypeBuilder<Counter>("Counter").FastMethod<&Counter::Add>("Add").FastField<&Counter::total>("total");
template <class T>
class FastTypeBuilder : public TypeBuilder<T> {
public:
    using TypeBuilder<T>::TypeBuilder;

    template <auto Fn>
    FastTypeBuilder& FastMethod(const std::string& name) {
        this->Method(name, Fn);
        if constexpr (!fast::TakesRest<typename fast::MemberFn<decltype(Fn)>::Args>) {
            auto& m = MutableMethod(name);
            // Method has already added this overload, so a size of 1 means that no other overload
            // shares the name.
            if (m.overloads.size() == 1 && !HasOut(m.overloads[0]))
                m.overloads[0].binding =
                    std::make_shared<FastMethodPath>(FastMethodPath{Guarded<fast::MethodThunk<Fn>>});
        }
        return *this;
    }

    template <auto Member>
    FastTypeBuilder& FastField(const std::string& name, bool writable = true) {
        this->Field(name, Member, writable);
        auto path = std::make_shared<FastPropertyPath>(FastPropertyPath{fast::GetField<Member>, nullptr});
        // Without this, set stays null, which is how a read-only field is represented in the path.
        if (writable) path->set = fast::SetField<Member>;
        MutableProperty(name).binding = std::move(path);
        return *this;
    }

    template <auto Getter, auto Setter = nullptr>
    FastTypeBuilder& FastProperty(const std::string& name) {
        this->Property(name, Getter, Setter);
        auto path = std::make_shared<FastPropertyPath>(FastPropertyPath{fast::GetProperty<Getter>, nullptr});
        if constexpr (Setter != nullptr) path->set = fast::SetProperty<Getter, Setter>;
        MutableProperty(name).binding = std::move(path);
        return *this;
    }

private:
    static bool HasOut(const Overload& o) {
        for (const auto& p : o.params)
            if (p.out) return true;
        return false;
    }
    // The registry owns its entries; the builder only completes what it has just added.
    MethodInfo& MutableMethod(const std::string& name) {
        // Static methods are skipped because a static one may share the name of the method just
        // added.
        for (const auto& m : this->Info().Methods())
            if (m.name == name && !m.isStatic) return const_cast<MethodInfo&>(m);
        throw TypeError("no method '" + name + "'");
    }
    PropertyInfo& MutableProperty(const std::string& name) {
        for (const auto& p : this->Info().Properties())
            if (p.name == name) return const_cast<PropertyInfo&>(p);
        throw TypeError("no property '" + name + "'");
    }
};

}  // namespace vornel::lua

/*
 * Turns C++ members into the type-erased entries that the type registry stores. AnyConvert
 * defines, per C++ type, the reported kind and the conversion to and from Any, and the detail
 * helpers use it to build parameter lists and callable wrappers. TypeBuilder wraps member pointers
 * in lambdas and adds them to the TypeInfo it obtained on construction. An ordinary call unpacks
 * its arguments into a tuple, runs the target on that tuple, wraps the result and writes out
 * arguments back; a direct call fills the tuple from slots instead. Base and outer types must be
 * registered before the types that name them.
 */
#pragma once

#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/core/Type.h"

namespace vornel {

// Conversion between C++ values and Any for reflected members. Other layers add
// specialisations (containers, handlers) in their own headers.
template <class T, class Enable = void>
struct AnyConvert;

// Strips references and const, so a const Vector3& parameter uses the same converter as a Vector3
// value.
template <class T>
using Plain = std::remove_cvref_t<T>;

template <>
struct AnyConvert<Any> {
    static constexpr ValueType kind = ValueType::Any;
    static const TypeInfo* Type() { return nullptr; }
    static Any To(const Any& v) { return v; }
    static Any From(const Any& v) { return v; }
};

template <>
struct AnyConvert<bool> {
    static constexpr ValueType kind = ValueType::Bool;
    static const TypeInfo* Type() { return nullptr; }
    static Any To(bool v) { return Any(v); }
    static bool From(const Any& v) { return v.AsBool(); }
};

template <class T>
struct AnyConvert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // The kind depends on size alone, so unsigned and 8 or 16 bit integers also report Int32. The
    // range check in From is what keeps their narrower limits.
    static constexpr ValueType kind = sizeof(T) <= 4 ? ValueType::Int32 : ValueType::Int64;
    static const TypeInfo* Type() { return nullptr; }
    static Any To(T v) { return Any(v); }
    static T From(const Any& v) {
        std::int64_t i = v.AsInt();
        // A 64-bit target has no narrower range to test. For std::uint8_t, 255 passes and 300
        // throws, where a bare cast would turn 300 into 44.
        if constexpr (sizeof(T) < sizeof(std::int64_t)) {
            if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                i > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                throw AnyError("integer out of range");
        }
        return static_cast<T>(i);
    }
};

template <class T>
struct AnyConvert<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr ValueType kind = sizeof(T) == 4 ? ValueType::Float : ValueType::Double;
    static const TypeInfo* Type() { return nullptr; }
    static Any To(T v) { return Any(v); }
    static T From(const Any& v) { return static_cast<T>(v.AsFloat()); }
};

template <>
struct AnyConvert<std::string> {
    static constexpr ValueType kind = ValueType::String;
    static const TypeInfo* Type() { return nullptr; }
    static Any To(const std::string& v) { return Any(v); }
    // None reads as the empty string, as a null text slot would.
    static std::string From(const Any& v) { return v.IsNone() ? std::string() : v.AsString(); }
};

// A text slot that can hold no value, distinct from the empty string: none (nil) reads as no value.
template <>
struct AnyConvert<std::optional<std::string>> {
    static constexpr ValueType kind = ValueType::String;
    static const TypeInfo* Type() { return nullptr; }
    // No value becomes none and an empty string stays a string, so the two remain distinct on the
    // way back through From.
    static Any To(const std::optional<std::string>& v) { return v ? Any(*v) : Any(); }
    static std::optional<std::string> From(const Any& v) {
        if (v.IsNone()) return std::nullopt;
        return v.AsString();
    }
};

template <>
struct AnyConvert<Bytes> {
    static constexpr ValueType kind = ValueType::Bytes;
    static const TypeInfo* Type() { return nullptr; }
    static Any To(const Bytes& v) { return Any(v); }
    static Bytes From(const Any& v) {
        // None gives an empty buffer, and a string is accepted as well, its characters copied as
        // bytes.
        if (v.IsNone()) return {};
        if (v.GetKind() == Any::Kind::String) return Bytes(v.AsString().begin(), v.AsString().end());
        return v.AsBytes();
    }
};

template <class T>
struct AnyConvert<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr ValueType kind = ValueType::Enum;
    static const TypeInfo* Type() { return TypeRegistry::Instance().Find<T>(); }
    static Any To(T v) { return Any(static_cast<std::int64_t>(v)); }
    static T From(const Any& v) { return static_cast<T>(v.AsInt()); }
};

template <class T>
struct AnyConvert<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr ValueType kind = ValueType::Object;
    static const TypeInfo* Type() { return TypeRegistry::Instance().Find<T>(); }
    static Any To(const std::shared_ptr<T>& v) { return Any(v); }
    static std::shared_ptr<T> From(const Any& v) {
        // None becomes a null pointer, but an object of another class throws, so a wrong argument
        // can't pass for a missing one.
        if (v.IsNone()) return nullptr;
        auto o = v.AsObject();
        auto t = std::dynamic_pointer_cast<T>(o);
        if (!t) throw AnyError("object is not of the expected type");
        return t;
    }
};

// Plain structs registered as value types travel boxed.
template <class T>
struct AnyConvert<T, std::enable_if_t<std::is_class_v<T> && std::is_copy_constructible_v<T> &&
                                      !std::is_base_of_v<Object, T> && std::is_same_v<typename T::IsValueType, void>>> {
    static constexpr ValueType kind = ValueType::Value;
    static const TypeInfo* Type() { return TypeRegistry::Instance().Find<T>(); }
    static Any To(const T& v) { return Any::Box(v); }
    static T From(const Any& v) {
        // Unbox gives a pointer into the box and the value is copied out, so changes made to the
        // result don't reach the boxed original.
        if (const T* p = v.Unbox<T>()) return *p;
        throw AnyError("value is not of the expected type");
    }
};

// Describes one parameter, field or result. ParamOf<float&> is marked out, while ParamOf<float>
// and ParamOf<const Vector3&> are not. The TypeInfo is looked up at this moment, so a class,
// struct or enum that is registered later stays null in this description.
template <class T>
ParamInfo ParamOf() {
    using C = AnyConvert<Plain<T>>;
    ParamInfo p{C::kind, C::Type()};
    if constexpr (std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>) p.out = true;
    return p;
}

// A last parameter of one of these types takes the rest of the arguments of a call:
//   static std::string Format(const std::string& text, std::span<const Any> args);
template <class T>
constexpr bool IsRestArgs =
    std::is_same_v<Plain<T>, std::span<const Any>> || std::is_same_v<Plain<T>, std::vector<Any>>;

namespace detail {

// Whether parameter I of A... takes the rest of the arguments.
template <std::size_t I, class... A>
constexpr bool IsRestAt = I + 1 == sizeof...(A) && IsRestArgs<std::tuple_element_t<I, std::tuple<A...>>>;

// Rest takes precedence: a trailing std::vector<Any>& collects the remaining arguments and is not
// treated as an out parameter.
template <class A, bool Rest>
constexpr bool IsOut = !Rest && std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

template <class A, bool Rest>
ParamInfo ParamOfArg() {
    // The rest parameter is described as a single variadic entry of kind Any, however many
    // arguments a call later passes.
    if constexpr (Rest) {
        ParamInfo p{ValueType::Any};
        p.variadic = true;
        return p;
    } else {
        static_assert(!std::is_same_v<Plain<A>, std::span<const Any>>,
                      "only the last parameter can take the rest of the arguments");
        return ParamOf<A>();
    }
}

template <class... A, std::size_t... I>
std::vector<ParamInfo> ParamsOf(std::index_sequence<I...>) {
    // Pairs each type with its position, because only the last one may be variadic. For <int,
    // std::vector<Any>>, index 0 gives 0 + 1 != 2 and an ordinary entry, while index 1 gives 2 ==
    // 2 and the variadic one.
    return {ParamOfArg<A, IsRestAt<I, A...>>()...};
}

template <class... A>
std::vector<ParamInfo> ParamsOf() {
    return ParamsOf<A...>(std::index_sequence_for<A...>{});
}

// An out argument starts from its default when the caller gives none.
template <class A, bool Rest>
Plain<A> ArgFrom(std::span<Any> args, std::size_t i) {
    if constexpr (Rest) {
        // With two fixed parameters and five arguments, i is 2 and the rest holds three; with two
        // or fewer arguments it is empty. A span parameter views the caller's arguments, whereas a
        // vector copies them.
        std::span<const Any> rest = i < args.size() ? args.subspan(i) : std::span<Any>();
        return Plain<A>(rest.begin(), rest.end());
    } else {
        if (i >= args.size() || (IsOut<A, false> && args[i].IsNone())) {
            if constexpr (IsOut<A, false> && std::is_default_constructible_v<Plain<A>>) return Plain<A>{};
            // A missing argument is converted as none, so the converter decides the outcome: an
            // empty string for std::string, a null pointer for an object.
            return AnyConvert<Plain<A>>::From(Any());
        }
        return AnyConvert<Plain<A>>::From(args[i]);
    }
}

template <class... A, std::size_t... I>
std::tuple<Plain<A>...> ArgsFrom([[maybe_unused]] std::span<Any> args, std::index_sequence<I...>) {
    // The tuple holds plain values even for reference parameters, which gives the target something
    // to refer to and keeps out values alive until WriteBack.
    return std::tuple<Plain<A>...>(ArgFrom<A, IsRestAt<I, A...>>(args, I)...);
}

// Writes non-const reference arguments back to their slots.
template <class... A, std::size_t... I>
void WriteBack([[maybe_unused]] std::span<Any> args, std::tuple<Plain<A>...>& values, std::index_sequence<I...>) {
    (([&] {
         // An out value is stored only when the caller supplied a slot at that index; otherwise it
         // is dropped. The lambda exists so that if constexpr can run once per parameter inside
         // the fold.
         if constexpr (IsOut<A, IsRestAt<I, A...>>)
             if (I < args.size()) args[I] = AnyConvert<Plain<A>>::To(std::get<I>(values));
     }()),
     ...);
}

// A direct call's slot as the parameter's value; a scalar kind the C++ type does not map onto
// directly (a converter of its own) goes through Any as invoke's arguments do.
template <class A>
Plain<A> FromSlot(const ArgSlot& s) {
    using T = Plain<A>;
    using C = AnyConvert<T>;
    // Each branch must read the union member that the parameter's kind filled in, so the order of
    // these tests has to agree with the kinds MakeDirect records.
    if constexpr (std::is_same_v<T, bool>) {
        return s.b;
    } else if constexpr (std::is_integral_v<T>) {
        // An Int32 slot was checked for the int32 range already.
        constexpr bool checked = std::is_same_v<T, std::int32_t> && C::kind == ValueType::Int32;
        // A std::uint32_t also has kind Int32, so -1 would pass an int32 check and has to be
        // rejected here. Only std::int32_t itself can skip the test.
        if constexpr (sizeof(T) < sizeof(std::int64_t) && !checked) {
            if (s.i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                s.i > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                throw AnyError("integer out of range");
        }
        return static_cast<T>(s.i);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(s.f);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(s.i);
    } else if constexpr (C::kind == ValueType::Bool) {
        return C::From(Any(s.b));
    } else if constexpr (C::kind == ValueType::Int32 || C::kind == ValueType::Int64 || C::kind == ValueType::Enum) {
        return C::From(Any(s.i));
    } else if constexpr (C::kind == ValueType::Float || C::kind == ValueType::Double) {
        return C::From(Any(s.f));
    } else {
        // The pointer is dereferenced unconditionally, so the caller must supply an Any here even
        // when it holds none.
        return C::From(*s.any);
    }
}

template <class R, class F, class Tuple>
Any CallAndWrap(F&& f, Tuple& t) {
    if constexpr (std::is_void_v<R>) {
        // The tuple is passed as an lvalue, so the target receives references to its elements.
        // This is how a write to an out parameter lands where WriteBack later reads it.
        std::apply(f, t);
        return Any();
    } else {
        return AnyConvert<Plain<R>>::To(std::apply(f, t));
    }
}

template <class R, class... A, class F, std::size_t... I>
DirectCall MakeDirect(F fn, std::index_sequence<I...>) {
    // A DirectCall stores a plain function pointer, which can't carry captures. The callable
    // therefore lives in the shared target and comes back as a const void*, to be cast to the
    // exact type F that was stored.
    DirectCall d;
    d.target = std::make_shared<const F>(std::move(fn));
    d.kinds = {AnyConvert<Plain<A>>::kind...};
    d.call = [](const void* target, void* self, [[maybe_unused]] const ArgSlot* args) -> Any {
        // Converts every slot before the target runs, so a value that is out of range throws
        // without the call having started.
        std::tuple<Plain<A>...> values{FromSlot<A>(args[I])...};
        auto call = [&](auto&&... a) -> decltype(auto) { return (*static_cast<const F*>(target))(self, a...); };
        return CallAndWrap<R>(call, values);
    };
    return d;
}

template <class R, class... A, class F>
Overload MakeOverload(F fn) {
    Overload o;
    o.params = ParamsOf<A...>();
    if constexpr (!std::is_void_v<R>) o.result = ParamOf<R>();
    // Captures a copy of fn, since the original is moved into the direct call further down;
    // building the two in the other order would copy from a moved-from callable.
    o.invoke = [fn](void* self, std::span<Any> args) -> Any {
        auto values = ArgsFrom<A...>(args, std::index_sequence_for<A...>{});
        auto call = [&](auto&&... a) -> decltype(auto) { return fn(self, a...); };
        Any r = CallAndWrap<R>(call, values);
        // Runs only after the call has returned, so a target that throws leaves the caller's
        // argument slots as they were.
        WriteBack<A...>(args, values, std::index_sequence_for<A...>{});
        return r;
    };
    // Slots can neither be written back nor hold a variable number of arguments, so such overloads
    // have invoke alone. Quaternion's Dot, with two const references, gets both entries; its
    // ToAngleAxis, with two out parameters, gets only invoke.
    if constexpr (!(IsOut<A, false> || ...) && !(IsRestArgs<A> || ...))
        o.direct = MakeDirect<R, A...>(std::move(fn), std::index_sequence_for<A...>{});
    return o;
}

}  // namespace detail

// Describes class T in the registry:
//   TypeBuilder<Foo>("Foo").Base<Bar>().Constructor<int>().Field("x", &Foo::x).Method("Go", &Foo::Go);
template <class T>
class TypeBuilder {
public:
    // Whatever doesn't derive from Object is registered as a value type. A second builder for the
    // same T continues the existing entry, because Add returns it.
    explicit TypeBuilder(const std::string& name)
        : info_(TypeRegistry::Instance().Add(name, typeid(T), !std::is_base_of_v<Object, T>)) {
        if constexpr (!std::is_base_of_v<Object, T> && std::is_copy_constructible_v<T>)
            info_.box = [](const void* p) { return Any::Box(*static_cast<const T*>(p)); };
    }

    TypeInfo& Info() { return info_; }

    template <class B>
    TypeBuilder& Base() {
        // Throws during registration if B isn't registered yet, so bases have to be reflected
        // first.
        const TypeInfo* b = TypeRegistry::Instance().Find<B>();
        if (!b) throw TypeError("base of " + info_.Name() + " is not registered");
        info_.SetBase(b);
        info_.toBase = [](void* p) -> void* {
            if constexpr (std::is_base_of_v<Object, T>) {
                return p;  // reference types travel as Object*
            } else {
                // The pointer must become a T* before it becomes a B*, since the base part may
                // start at a different address from the whole value and a void* can't be adjusted.
                return static_cast<B*>(static_cast<T*>(p));
            }
        };
        return *this;
    }

    template <class Outer>
    TypeBuilder& NestedIn() {
        // The outer type must already be registered. Nesting also takes this type out of the
        // registry's top-level list.
        const TypeInfo* o = TypeRegistry::Instance().Find<Outer>();
        if (!o) throw TypeError("outer type of " + info_.Name() + " is not registered");
        info_.SetOuter(o);
        return *this;
    }

    template <class... A>
    TypeBuilder& Constructor() {
        ConstructorInfo c;
        c.params = detail::ParamsOf<A...>();
        c.create = [](std::span<Any> args) -> Any {
            auto values = detail::ArgsFrom<A...>(args, std::index_sequence_for<A...>{});
            return std::apply(
                [](auto&&... a) -> Any {
                    if constexpr (std::is_base_of_v<Object, T>) {
                        // Instances are created under a shared_ptr, which the live views made in
                        // Field rely on when they call shared_from_this.
                        return Any(std::make_shared<T>(a...));
                    } else {
                        return Any::Box(T(a...));
                    }
                },
                values);
        };
        info_.AddConstructor(std::move(c));
        return *this;
    }

    template <class V>
    TypeBuilder& Field(const std::string& name, V T::*member, bool writable = true) {
        PropertyInfo p;
        p.name = name;
        p.isField = true;
        p.value = ParamOf<V>();
        // The default getter converts the current field value on every read. The lambda captures
        // only the member pointer, and the instance arrives as self.
        p.get = [member](void* self) { return AnyConvert<V>::To(Self(self)->*member); };
        // Containers of reference types are read as live views that keep their owner alive.
        if constexpr (std::is_base_of_v<Object, T> &&
                      requires(std::shared_ptr<Object> o, V* f) { AnyConvert<V>::View(o, f); }) {
            // Replaces the getter set above when the converter offers a View. The instance must
            // already be owned by a shared_ptr, and the view receives that owner along with the
            // field's address.
            p.get = [member](void* self) {
                T* t = Self(self);
                return AnyConvert<V>::View(static_cast<Object*>(t)->shared_from_this(), &(t->*member));
            };
        }
        // Conversion happens before the assignment, so a value of the wrong type throws and leaves
        // the field unchanged. Without writable the setter stays empty, which marks the property
        // as read-only.
        if (writable) p.set = [member](void* self, const Any& v) { Self(self)->*member = AnyConvert<V>::From(v); };
        info_.AddProperty(std::move(p));
        return *this;
    }

    template <class V>
    TypeBuilder& StaticField(const std::string& name, V* var, bool writable = true) {
        PropertyInfo p;
        p.name = name;
        p.isStatic = true;
        p.isField = true;
        p.value = ParamOf<V>();
        // Captures the variable's address, so the variable must live as long as the registered
        // entry; self is ignored.
        p.get = [var](void*) { return AnyConvert<V>::To(*var); };
        if (writable) p.set = [var](void*, const Any& v) { *var = AnyConvert<V>::From(v); };
        info_.AddProperty(std::move(p));
        return *this;
    }

    // Property from a getter member function and an optional setter member function.
    template <class R, class S = std::nullptr_t>
    TypeBuilder& Property(const std::string& name, R (T::*getter)() const, S setter = nullptr) {
        PropertyInfo p;
        p.name = name;
        p.value = ParamOf<Plain<R>>();
        p.get = [getter](void* self) { return AnyConvert<Plain<R>>::To((Self(self)->*getter)()); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            // The incoming value is converted to the getter's type, not the setter's parameter
            // type. For eulerAngles this yields a Vector3, which then binds to the setter's const
            // reference.
            p.set = [setter](void* self, const Any& v) { (Self(self)->*setter)(AnyConvert<Plain<R>>::From(v)); };
        }
        info_.AddProperty(std::move(p));
        return *this;
    }

    // Static property from free functions.
    template <class R, class S = std::nullptr_t>
    TypeBuilder& StaticProperty(const std::string& name, R (*getter)(), S setter = nullptr) {
        PropertyInfo p;
        p.name = name;
        p.isStatic = true;
        p.value = ParamOf<Plain<R>>();
        p.get = [getter](void*) { return AnyConvert<Plain<R>>::To(getter()); };
        // With the default setter the type is nullptr_t and this block isn't compiled, leaving the
        // property read-only.
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            p.set = [setter](void*, const Any& v) { setter(AnyConvert<Plain<R>>::From(v)); };
        }
        info_.AddProperty(std::move(p));
        return *this;
    }

    template <class R, class... A>
    TypeBuilder& Method(const std::string& name, R (T::*fn)(A...)) {
        // Arguments reach the member function as lvalues from the tuple: non-const references can
        // write to them, by-value parameters copy them, and a T&& parameter doesn't compile.
        info_.AddMethod(name, false, detail::MakeOverload<R, A...>([fn](void* self, Plain<A>&... a) -> R {
                            return (Self(self)->*fn)(a...);
                        }));
        return *this;
    }
    // A pointer to a const member function has its own type, so const methods need this second
    // overload of the template.
    template <class R, class... A>
    TypeBuilder& Method(const std::string& name, R (T::*fn)(A...) const) {
        info_.AddMethod(name, false, detail::MakeOverload<R, A...>([fn](void* self, Plain<A>&... a) -> R {
                            return (Self(self)->*fn)(a...);
                        }));
        return *this;
    }
    template <class R, class... A>
    TypeBuilder& Static(const std::string& name, R (*fn)(A...)) {
        // Static functions share the invoker signature but ignore self. An instance method of the
        // same name is kept as a separate entry.
        info_.AddMethod(name, true,
                        detail::MakeOverload<R, A...>([fn](void*, Plain<A>&... a) -> R { return fn(a...); }));
        return *this;
    }
    // A static whose first parameter is the object it extends; also callable as its method.
    template <class R, class First, class... A>
    TypeBuilder& Extension(const std::string& name, R (*fn)(First, A...)) {
        // The extended object is passed as the ordinary first argument, not as self. AddMethod
        // applies the extension flag only when it creates the entry, so it comes from the first
        // static registered under the name.
        info_.AddMethod(name, true,
                        detail::MakeOverload<R, First, A...>([fn](void*, Plain<First>& f, Plain<A>&... a) -> R {
                            return fn(f, a...);
                        }),
                        true);
        return *this;
    }

    // Recovers the typed instance from the erased pointer. For reference types self must have been
    // an Object* when it became void*, and null or an unrelated class throws TypeError. For value
    // types there is no check, so the caller must pass a pointer to a T.
    static T* Self(void* self) {
        if constexpr (std::is_base_of_v<Object, T>) {
            auto* o = static_cast<Object*>(self);
            // An instance of exactly T (the usual case) needs no walk of the class hierarchy.
            if constexpr (requires { static_cast<T*>(std::declval<Object*>()); })
                if (o && typeid(*o) == typeid(T)) return static_cast<T*>(o);
            auto* t = dynamic_cast<T*>(o);
            if (!t) throw TypeError("instance is not of the expected type");
            return t;
        } else {
            return static_cast<T*>(self);
        }
    }

private:
    // Stays valid while further types are added, because the registry holds each TypeInfo in its
    // own allocation.
    TypeInfo& info_;
};

// Describes enum E; nest it with TypeInfo::SetOuter when it belongs to a class.
template <class E>
    requires std::is_enum_v<E>
TypeInfo& ReflectEnum(const std::string& name, std::vector<std::pair<std::string, std::int64_t>> values) {
    // Registering the same enum again reuses its entry and replaces the whole value list.
    TypeInfo& info = TypeRegistry::Instance().Add(name, typeid(E), true);
    info.SetEnum(EnumInfo{std::move(values)});
    return info;
}

}  // namespace vornel

#pragma once

#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/core/Type.h"

namespace vornel {

// Conversion between C++ values and Any for reflected members. Other layers add
// specialisations (containers, handlers) in their own headers.
template <class T, class Enable = void>
struct AnyConvert;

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
    static constexpr ValueType kind = sizeof(T) <= 4 ? ValueType::Int32 : ValueType::Int64;
    static const TypeInfo* Type() { return nullptr; }
    static Any To(T v) { return Any(v); }
    static T From(const Any& v) {
        std::int64_t i = v.AsInt();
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

template <>
struct AnyConvert<Bytes> {
    static constexpr ValueType kind = ValueType::Bytes;
    static const TypeInfo* Type() { return nullptr; }
    static Any To(const Bytes& v) { return Any(v); }
    static Bytes From(const Any& v) {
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
        if (const T* p = v.Unbox<T>()) return *p;
        throw AnyError("value is not of the expected type");
    }
};

template <class T>
ParamInfo ParamOf() {
    using C = AnyConvert<Plain<T>>;
    ParamInfo p{C::kind, C::Type()};
    if constexpr (std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>) p.out = true;
    return p;
}

namespace detail {

template <class A>
constexpr bool IsOut = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

// An out argument starts from its default when the caller gives none.
template <class A>
Plain<A> ArgFrom(std::span<Any> args, std::size_t i) {
    if (i >= args.size() || (IsOut<A> && args[i].IsNone())) {
        if constexpr (IsOut<A> && std::is_default_constructible_v<Plain<A>>) return Plain<A>{};
        return AnyConvert<Plain<A>>::From(Any());
    }
    return AnyConvert<Plain<A>>::From(args[i]);
}

template <class... A, std::size_t... I>
std::tuple<Plain<A>...> ArgsFrom([[maybe_unused]] std::span<Any> args, std::index_sequence<I...>) {
    return std::tuple<Plain<A>...>(ArgFrom<A>(args, I)...);
}

// Writes non-const reference arguments back to their slots.
template <class... A, std::size_t... I>
void WriteBack([[maybe_unused]] std::span<Any> args, std::tuple<Plain<A>...>& values, std::index_sequence<I...>) {
    (([&] {
         if constexpr (IsOut<A>)
             if (I < args.size()) args[I] = AnyConvert<Plain<A>>::To(std::get<I>(values));
     }()),
     ...);
}

template <class R, class F, class Tuple>
Any CallAndWrap(F&& f, Tuple& t) {
    if constexpr (std::is_void_v<R>) {
        std::apply(f, t);
        return Any();
    } else {
        return AnyConvert<Plain<R>>::To(std::apply(f, t));
    }
}

template <class R, class... A, class F>
Overload MakeOverload(F fn) {
    Overload o;
    o.params = {ParamOf<A>()...};
    if constexpr (!std::is_void_v<R>) o.result = ParamOf<R>();
    o.invoke = [fn](void* self, std::span<Any> args) -> Any {
        auto values = ArgsFrom<A...>(args, std::index_sequence_for<A...>{});
        auto call = [&](auto&&... a) -> decltype(auto) { return fn(self, a...); };
        Any r = CallAndWrap<R>(call, values);
        WriteBack<A...>(args, values, std::index_sequence_for<A...>{});
        return r;
    };
    return o;
}

}  // namespace detail

// Describes class T in the registry:
//   TypeBuilder<Foo>("Foo").Base<Bar>().Constructor<int>().Field("x", &Foo::x).Method("Go", &Foo::Go);
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(const std::string& name)
        : info_(TypeRegistry::Instance().Add(name, typeid(T), !std::is_base_of_v<Object, T>)) {
        if constexpr (!std::is_base_of_v<Object, T> && std::is_copy_constructible_v<T>)
            info_.box = [](const void* p) { return Any::Box(*static_cast<const T*>(p)); };
    }

    TypeInfo& Info() { return info_; }

    template <class B>
    TypeBuilder& Base() {
        const TypeInfo* b = TypeRegistry::Instance().Find<B>();
        if (!b) throw TypeError("base of " + info_.Name() + " is not registered");
        info_.SetBase(b);
        info_.toBase = [](void* p) -> void* {
            if constexpr (std::is_base_of_v<Object, T>) {
                return p;  // reference types travel as Object*
            } else {
                return static_cast<B*>(static_cast<T*>(p));
            }
        };
        return *this;
    }

    template <class Outer>
    TypeBuilder& NestedIn() {
        const TypeInfo* o = TypeRegistry::Instance().Find<Outer>();
        if (!o) throw TypeError("outer type of " + info_.Name() + " is not registered");
        info_.SetOuter(o);
        return *this;
    }

    template <class... A>
    TypeBuilder& Constructor() {
        ConstructorInfo c;
        c.params = {ParamOf<A>()...};
        c.create = [](std::span<Any> args) -> Any {
            auto values = detail::ArgsFrom<A...>(args, std::index_sequence_for<A...>{});
            return std::apply(
                [](auto&&... a) -> Any {
                    if constexpr (std::is_base_of_v<Object, T>) {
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
        p.get = [member](void* self) { return AnyConvert<V>::To(Self(self)->*member); };
        // Containers of reference types are read as live views that keep their owner alive.
        if constexpr (std::is_base_of_v<Object, T> &&
                      requires(std::shared_ptr<Object> o, V* f) { AnyConvert<V>::View(o, f); }) {
            p.get = [member](void* self) {
                T* t = Self(self);
                return AnyConvert<V>::View(static_cast<Object*>(t)->shared_from_this(), &(t->*member));
            };
        }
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
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            p.set = [setter](void*, const Any& v) { setter(AnyConvert<Plain<R>>::From(v)); };
        }
        info_.AddProperty(std::move(p));
        return *this;
    }

    template <class R, class... A>
    TypeBuilder& Method(const std::string& name, R (T::*fn)(A...)) {
        info_.AddMethod(name, false, detail::MakeOverload<R, A...>([fn](void* self, Plain<A>&... a) -> R {
                            return (Self(self)->*fn)(a...);
                        }));
        return *this;
    }
    template <class R, class... A>
    TypeBuilder& Method(const std::string& name, R (T::*fn)(A...) const) {
        info_.AddMethod(name, false, detail::MakeOverload<R, A...>([fn](void* self, Plain<A>&... a) -> R {
                            return (Self(self)->*fn)(a...);
                        }));
        return *this;
    }
    template <class R, class... A>
    TypeBuilder& Static(const std::string& name, R (*fn)(A...)) {
        info_.AddMethod(name, true,
                        detail::MakeOverload<R, A...>([fn](void*, Plain<A>&... a) -> R { return fn(a...); }));
        return *this;
    }
    // A static whose first parameter is the object it extends; also callable as its method.
    template <class R, class First, class... A>
    TypeBuilder& Extension(const std::string& name, R (*fn)(First, A...)) {
        info_.AddMethod(name, true,
                        detail::MakeOverload<R, First, A...>([fn](void*, Plain<First>& f, Plain<A>&... a) -> R {
                            return fn(f, a...);
                        }),
                        true);
        return *this;
    }

    static T* Self(void* self) {
        if constexpr (std::is_base_of_v<Object, T>) {
            auto* t = dynamic_cast<T*>(static_cast<Object*>(self));
            if (!t) throw TypeError("instance is not of the expected type");
            return t;
        } else {
            return static_cast<T*>(self);
        }
    }

private:
    TypeInfo& info_;
};

// Describes enum E; nest it with TypeInfo::SetOuter when it belongs to a class.
template <class E>
    requires std::is_enum_v<E>
TypeInfo& ReflectEnum(const std::string& name, std::vector<std::pair<std::string, std::int64_t>> values) {
    TypeInfo& info = TypeRegistry::Instance().Add(name, typeid(E), true);
    info.SetEnum(EnumInfo{std::move(values)});
    return info;
}

}  // namespace vornel

#pragma once

#include <string>
#include <utility>

#include "platform/core/TypeBuilder.h"

// Members described by lambdas, for overloads by argument count and members whose C++ signature does not fit
// the builder's member-pointer forms (default arguments, several parameters for one property).
namespace vornel::reflection {

template <class T, class R, class... A, class F>
void Method(TypeInfo& info, const std::string& name, F f) {
    info.AddMethod(name, false, detail::MakeOverload<R, A...>([f](void* self, Plain<A>&... a) -> R {
                       return f(*TypeBuilder<T>::Self(self), a...);
                   }));
}

template <class R, class... A, class F>
void Static(TypeInfo& info, const std::string& name, F f) {
    info.AddMethod(name, true,
                   detail::MakeOverload<R, A...>([f](void*, Plain<A>&... a) -> R { return f(a...); }));
}

template <class T, class V, class G>
void ReadOnly(TypeInfo& info, const std::string& name, G get) {
    PropertyInfo p;
    p.name = name;
    p.value = ParamOf<V>();
    p.get = [get](void* self) { return AnyConvert<V>::To(get(*TypeBuilder<T>::Self(self))); };
    info.AddProperty(std::move(p));
}

template <class T, class V, class G, class S>
void Property(TypeInfo& info, const std::string& name, G get, S set) {
    PropertyInfo p;
    p.name = name;
    p.value = ParamOf<V>();
    p.get = [get](void* self) { return AnyConvert<V>::To(get(*TypeBuilder<T>::Self(self))); };
    p.set = [set](void* self, const Any& v) { set(*TypeBuilder<T>::Self(self), AnyConvert<V>::From(v)); };
    info.AddProperty(std::move(p));
}

// A class with static members only: registered as a reference type without constructors.
template <class T>
TypeBuilder<T> StaticClass(const std::string& name) {
    TypeRegistry::Instance().Add(name, typeid(T), false);
    return TypeBuilder<T>(name);
}

}  // namespace vornel::reflection

#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/behavior/Literal.h"
#include "platform/behavior/RefConvert.h"
#include "platform/behavior/SharedVariable.h"
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel::bt {

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
}  // namespace detail

// A variable kind holding a T. A new kind is a few lines:
//
//   class SharedEntityData final : public bt::SharedValue<SharedEntityData, std::shared_ptr<EntityData>> {
//   public:
//       static constexpr const char* kKind = "SharedEntityData";
//       using SharedValue::SharedValue;
//   };
//   bt::VariableKindRegistry::Instance().Register<SharedEntityData>();   // assets can declare it
//   bt::ReflectSharedValue<SharedEntityData>();                          // scripts can build and read it
//
// T converts to and from Any through AnyConvert (scalars, strings, reflected objects and values, Ref<T>,
// std::vector of those). References (Ref, shared_ptr) have a value while they refer to a live object.
template <class Derived, class T>
class SharedValue : public SharedVariable {
public:
    using ValueType = T;

    SharedValue() = default;
    explicit SharedValue(T value) : value_(std::move(value)), hasValue_(true) {}

    std::string KindName() const override { return Derived::kKind; }

    const T& Value() const { return value_; }
    // For changing the value in place (a list, say); the variable has a value afterwards.
    T& MutableValue() {
        hasValue_ = true;
        return value_;
    }
    void Set(T value) {
        value_ = std::move(value);
        hasValue_ = true;
    }
    void Clear() {
        value_ = T{};
        hasValue_ = false;
    }

    bool HasValue() const override {
        if constexpr (detail::IsRef<T>::value) {
            return !value_.IsNull();
        } else if constexpr (detail::IsShared<T>::value) {
            return !IsNull(value_);
        } else if constexpr (detail::IsVector<T>::value) {
            return hasValue_ || !value_.empty();
        } else {
            return hasValue_;
        }
    }
    Any GetValue() const override { return HasValue() ? AnyConvert<T>::To(value_) : Any(); }
    void SetValue(const Any& value) override {
        if (value.IsNone()) {
            Clear();
            return;
        }
        Set(AnyConvert<T>::From(value));
    }
    void SetFromLiteral(const Any& literal) override { SetValue(Literal::As(literal, ParamOf<T>())); }
    bool CopyFrom(const SharedVariable& other) override {
        if (auto* same = dynamic_cast<const Derived*>(&other)) {
            const SharedValue& o = *same;
            value_ = o.value_;
            hasValue_ = o.hasValue_;
            return true;
        }
        return SharedVariable::CopyFrom(other);
    }
    std::shared_ptr<SharedVariable> Clone() const override {
        auto copy = std::make_shared<Derived>();
        SharedValue& c = *copy;
        c.SetName(Name());
        c.value_ = value_;
        c.hasValue_ = hasValue_;
        return copy;
    }

private:
    T value_{};
    bool hasValue_ = false;
};

// Describes a kind for scripts: base SharedVariable, constructors () and (value), and the property "Value"
// (lists read as a live view of the variable's list; a variable without a value reads as nil, and reading
// never changes it). Returns the builder for more members.
template <class Derived>
TypeBuilder<Derived> ReflectSharedValue() {
    using T = typename Derived::ValueType;
    TypeBuilder<Derived> b(Derived::kKind);
    b.template Base<SharedVariable>().template Constructor<>().template Constructor<T>();
    PropertyInfo p;
    p.name = "Value";
    p.value = ParamOf<T>();
    p.get = [](void* self) -> Any {
        Derived* d = TypeBuilder<Derived>::Self(self);
        if constexpr (requires(std::shared_ptr<Object> o, T* f) { AnyConvert<T>::View(o, f); }) {
            // The view changes the list in place; taking it through MutableValue would give the variable
            // a value just by reading it.
            if (!d->HasValue()) return Any();
            return AnyConvert<T>::View(d->shared_from_this(), const_cast<T*>(&d->Value()));
        } else {
            return AnyConvert<T>::To(d->Value());
        }
    };
    p.set = [](void* self, const Any& v) { TypeBuilder<Derived>::Self(self)->SetValue(v); };
    b.Info().AddProperty(std::move(p));
    return b;
}

}  // namespace vornel::bt

#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/core/Object.h"

namespace vornel {

using Bytes = std::vector<std::uint8_t>;

// A value owned by another runtime (a Lua value, say) kept inside an Any as it is.
class ForeignValue {
public:
    virtual ~ForeignValue() = default;
    virtual bool Equals(const ForeignValue& other) const = 0;
    virtual std::string Describe() const = 0;
};

// A copy of a plain value type (a vector, a colour, a record held by value).
class BoxedValue {
public:
    virtual ~BoxedValue() = default;
    virtual const std::type_info& CppType() const = 0;
    virtual const void* Data() const = 0;
    virtual bool Equals(const BoxedValue& other) const = 0;
};

template <class T>
class BoxedOf final : public BoxedValue {
public:
    explicit BoxedOf(T v) : value(std::move(v)) {}
    const std::type_info& CppType() const override { return typeid(T); }
    const void* Data() const override { return &value; }
    bool Equals(const BoxedValue& other) const override {
        if (other.CppType() != typeid(T)) return false;
        if constexpr (std::equality_comparable<T>) {
            return value == *static_cast<const T*>(other.Data());
        } else {
            return this == &other;
        }
    }
    T value;
};

class AnyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value of an "any object" slot: none, bool, integer, float, string, byte array,
// a runtime object (with its dynamic type), a boxed value, or a foreign (Lua) value.
class Any {
public:
    enum class Kind : std::uint8_t { None, Bool, Int, Float, String, Bytes, Object, Value, Foreign };

    Any() = default;
    Any(std::nullptr_t) {}
    Any(bool v) : v_(v) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Any(T v) : v_(static_cast<std::int64_t>(v)) {}
    template <std::floating_point T>
    Any(T v) : v_(static_cast<double>(v)) {}
    Any(const char* s) : v_(std::string(s)) {}
    Any(std::string_view s) : v_(std::string(s)) {}
    Any(std::string s) : v_(std::move(s)) {}
    Any(Bytes b) : v_(std::move(b)) {}
    template <class T>
        requires std::derived_from<T, Object>
    Any(std::shared_ptr<T> o) {
        if (o) v_ = std::shared_ptr<Object>(std::move(o));
    }
    Any(std::shared_ptr<ForeignValue> f) {
        if (f) v_ = std::move(f);
    }

    template <class T>
    static Any Box(T value) {
        Any a;
        a.v_ = std::shared_ptr<const BoxedValue>(std::make_shared<BoxedOf<T>>(std::move(value)));
        return a;
    }

    Kind GetKind() const { return static_cast<Kind>(v_.index()); }
    // None also for an object that has been destroyed.
    bool IsNone() const;
    bool IsNumber() const { return GetKind() == Kind::Int || GetKind() == Kind::Float; }

    bool AsBool() const;
    std::int64_t AsInt() const;  // integers, and floats with an integral value
    double AsFloat() const;      // floats and integers
    const std::string& AsString() const;
    const Bytes& AsBytes() const;
    std::shared_ptr<Object> AsObject() const;  // null when none or destroyed
    const std::shared_ptr<ForeignValue>& AsForeign() const;

    template <class T>
        requires std::derived_from<T, Object>
    std::shared_ptr<T> As() const {
        return std::dynamic_pointer_cast<T>(AsObject());
    }
    template <class T>
        requires std::derived_from<T, Object>
    bool Is() const {
        return As<T>() != nullptr;
    }

    // The boxed value when this holds a T by value, else null.
    template <class T>
    const T* Unbox() const {
        auto* b = std::get_if<std::shared_ptr<const BoxedValue>>(&v_);
        if (!b || (*b)->CppType() != typeid(T)) return nullptr;
        return static_cast<const T*>((*b)->Data());
    }
    const BoxedValue* Boxed() const;

    // Same value: equal scalars and strings, the same object, equal boxed or foreign values.
    friend bool operator==(const Any& a, const Any& b);

    std::string ToString() const;
    static const char* KindName(Kind k);

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Bytes, std::shared_ptr<Object>,
                 std::shared_ptr<const BoxedValue>, std::shared_ptr<ForeignValue>>
        v_;
};

}  // namespace vornel

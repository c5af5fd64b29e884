#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Any.h"

namespace vornel {

// What a parameter, field or result holds, as the binding and content loading need to know it.
enum class ValueType : std::uint8_t {
    Void, Any, Bool, Int32, Int64, Float, Double, String, Bytes, Object, Value, Enum, Function, Array, List, Map
};

class TypeInfo;

struct ParamInfo {
    ValueType kind = ValueType::Any;
    const TypeInfo* type = nullptr;      // the class for Object/Value/Enum, the element for Array/List
    bool out = false;                    // written back into its argument slot; returned as an extra result
    bool optional = false;
    bool variadic = false;               // last parameter only: takes every remaining argument
};

// Members take `self` as a pointer to the instance: for reference types (Object-derived) an
// Object*, for value types a pointer to the value itself. Statics get null. A member whose last
// parameter is variadic gets its fixed arguments followed by every remaining argument.
using Invoker = std::function<Any(void* self, std::span<Any> args)>;
using Getter = std::function<Any(void* self)>;
using Setter = std::function<void(void* self, const Any& value)>;

// One argument of a direct call, already checked against its parameter's kind: Bool in `b`,
// Int32, Int64 and Enum in `i`, Float and Double in `f`, every other kind as an Any in `any`.
union ArgSlot {
    bool b;
    std::int64_t i;
    double f;
    const Any* any;
};

// A quicker entry TypeBuilder gives overloads without out or variadic parameters: a binding that
// has checked the arguments passes them as slots, one per parameter, so plain numbers are never
// boxed in an Any. The result is what invoke returns; errors are the same.
struct DirectCall {
    Any (*call)(const void* target, void* self, const ArgSlot* args) = nullptr;
    std::shared_ptr<const void> target;  // what `call` runs (the described member)
    std::vector<ValueType> kinds;        // the parameter kinds `call` reads its slots as

    explicit operator bool() const { return call != nullptr; }
    Any operator()(void* self, const ArgSlot* args) const { return call(target.get(), self, args); }
};

struct Overload {
    std::vector<ParamInfo> params;
    ParamInfo result{ValueType::Void};
    Invoker invoke;
    std::shared_ptr<void> binding;  // slot for a binding layer's own fast path
    DirectCall direct;              // empty when the overload has none
};

struct MethodInfo {
    std::string name;
    bool isStatic = false;
    bool isExtension = false;  // a static whose first parameter is the extended object
    std::vector<Overload> overloads;
};

struct PropertyInfo {
    std::string name;
    bool isStatic = false;
    bool isField = false;
    ParamInfo value;
    Getter get;
    Setter set;  // empty when read-only
    std::shared_ptr<void> binding;
};

struct ConstructorInfo {
    std::vector<ParamInfo> params;
    // Builds a new instance: an Object (as Any object) or a boxed value.
    std::function<Any(std::span<Any> args)> create;
};

struct EnumInfo {
    std::vector<std::pair<std::string, std::int64_t>> values;  // declaration order
    const std::int64_t* Find(const std::string& name) const;
};

// The reflected description of one class, record, enum or static class.
class TypeInfo {
public:
    TypeInfo(std::string name, std::type_index cpp, bool valueType)
        : name_(std::move(name)), cpp_(cpp), valueType_(valueType) {}

    const std::string& Name() const { return name_; }
    std::type_index CppType() const { return cpp_; }
    bool IsValueType() const { return valueType_; }
    const TypeInfo* Base() const { return base_; }
    const TypeInfo* Outer() const { return outer_; }
    bool IsA(const TypeInfo& other) const;

    const std::vector<ConstructorInfo>& Constructors() const { return ctors_; }
    const std::vector<PropertyInfo>& Properties() const { return props_; }
    const std::vector<MethodInfo>& Methods() const { return methods_; }
    const std::vector<const TypeInfo*>& Nested() const { return nested_; }
    const EnumInfo* Enum() const { return enum_.get(); }

    // Own members first, then the bases'.
    const PropertyInfo* FindProperty(const std::string& name) const;
    const MethodInfo* FindMethod(const std::string& name) const;

    // Reads or writes a property by name on an instance; throws TypeError when unknown or read-only.
    Any Get(void* self, const std::string& name) const;
    void Set(void* self, const std::string& name, const Any& value) const;

    // Registration (used by TypeBuilder and the binding layer).
    void SetBase(const TypeInfo* base) { base_ = base; }
    void SetOuter(const TypeInfo* outer);
    ConstructorInfo& AddConstructor(ConstructorInfo c);
    PropertyInfo& AddProperty(PropertyInfo p);
    MethodInfo& AddMethod(const std::string& name, bool isStatic, Overload o, bool isExtension = false);
    void SetEnum(EnumInfo e) { enum_ = std::make_unique<EnumInfo>(std::move(e)); }

    // Upcasts a pointer to this type's instance to a pointer to a base's instance.
    std::function<void*(void*)> toBase;
    // Value types: boxes a fresh copy of the instance at the pointer (set by TypeBuilder).
    std::function<Any(const void*)> box;

private:
    std::string name_;
    std::type_index cpp_;
    bool valueType_;
    const TypeInfo* base_ = nullptr;
    const TypeInfo* outer_ = nullptr;
    std::vector<ConstructorInfo> ctors_;
    std::vector<PropertyInfo> props_;
    std::vector<MethodInfo> methods_;
    std::vector<const TypeInfo*> nested_;
    std::unique_ptr<EnumInfo> enum_;
};

class TypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one registry of reflected types, by name and by C++ type.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Creates the entry, or returns the existing one for that C++ type.
    TypeInfo& Add(const std::string& name, std::type_index cpp, bool valueType);
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index cpp) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // Top-level types (not nested) in registration order.
    std::vector<const TypeInfo*> All() const;

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, TypeInfo*> byName_;
    std::map<std::type_index, TypeInfo*> byCpp_;
};

}  // namespace vornel


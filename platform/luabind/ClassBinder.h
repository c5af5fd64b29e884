#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Type.h"
#include "platform/luabind/ContainerView.h"
#include "platform/luabind/MemberBinding.h"

struct lua_State;

namespace vornel::lua {

// Exposes reflected types to one Lua state: class tables, instance metatables, the identity
// caches of objects and views, and the member bindings the closures point to.
class ClassBinder {
public:
    explicit ClassBinder(lua_State* L);
    ClassBinder(const ClassBinder&) = delete;
    ClassBinder& operator=(const ClassBinder&) = delete;

    // Pushes the object's userdata (the same one while it lives), nil when null or destroyed.
    void PushObject(lua_State* L, const std::shared_ptr<Object>& o, const TypeInfo* staticType = nullptr);
    // Pushes a new userdata holding a copy of the boxed value.
    void PushValue(lua_State* L, const Any& boxed);
    void PushView(lua_State* L, const std::shared_ptr<ContainerView>& view);
    // Any value the binding cannot show otherwise; it comes back unchanged.
    void PushOpaque(lua_State* L, const Any& v);

    // Makes the type visible: a global named as the type, or a field of its outer class's table.
    void Expose(lua_State* L, const TypeInfo& type);
    // Every registered type (nested ones inside their outer classes).
    void ExposeAll(lua_State* L);
    // Pushes the class (or enum) table of an exposed type, nil when not exposed.
    void PushClassTable(lua_State* L, const TypeInfo& type);

private:
    void PushMetatable(lua_State* L, const TypeInfo* type);
    int BuildMetatable(lua_State* L, const TypeInfo* type);
    void BuildClassTable(lua_State* L, const TypeInfo& type);
    void BuildEnumTable(lua_State* L, const TypeInfo& type);
    void ExposeOne(lua_State* L, const TypeInfo& type);
    void PushMethod(lua_State* L, const TypeInfo& owner, const MethodInfo& m);
    PropertyBinding* Bind(const TypeInfo& owner, const PropertyInfo& p);
    // Rebuilds the index of extension methods and adds them to the member tables built so far.
    void IndexExtensions(lua_State* L);
    void AddExtensions(lua_State* L, const TypeInfo* type, int members);

    int objectCache_ = 0;
    int viewCache_ = 0;
    int viewMetatable_ = 0;
    int opaqueMetatable_ = 0;
    std::unordered_map<const TypeInfo*, int> metatables_;
    std::unordered_map<const TypeInfo*, int> members_;
    std::unordered_map<const TypeInfo*, int> classTables_;
    std::unordered_map<const MethodInfo*, std::unique_ptr<MethodBinding>> methods_;
    std::unordered_map<const PropertyInfo*, std::unique_ptr<PropertyBinding>> properties_;
    std::vector<std::unique_ptr<OperatorBinding>> operators_;
    // Extended class -> (extension class, extension method).
    std::unordered_map<const TypeInfo*, std::vector<std::pair<const TypeInfo*, const MethodInfo*>>> extensions_;
};

}  // namespace vornel::lua

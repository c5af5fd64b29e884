#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Type.h"
#include "platform/luabind/ContainerView.h"

struct lua_State;

namespace vornel::lua {

// The block behind every userdata the binding creates. Objects are held by shared_ptr, so a
// destroyed object's memory stays valid while Lua still holds it.
struct LuaUserdata {
    enum class Kind : std::uint8_t { Object, Value, View, Opaque };
    static constexpr std::uint32_t kMagic = 0x4c554244;

    std::uint32_t magic = kMagic;
    Kind kind = Kind::Object;
    const TypeInfo* type = nullptr;           // Object and Value; null for unreflected objects
    std::shared_ptr<Object> object;           // Object
    Any value;                                // Value (an exclusive copy) and Opaque
    std::shared_ptr<ContainerView> view;      // View

    // The binding's userdata at idx, or null for any other value.
    static LuaUserdata* At(lua_State* L, int idx);

    // The instance as TypeBuilder's invokers expect it: Object* or a pointer to the value.
    void* Self() const;
    bool IsDestroyed() const { return kind == Kind::Object && object->IsDestroyed(); }
    // Class name for messages.
    const char* Name() const;
};

}  // namespace vornel::lua

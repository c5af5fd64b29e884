#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/luabind/LuaTable.h"

namespace vornel {
class SceneObject;
}

namespace vornel::game {

// The members another SDK's helper offers, for Lua implementations; the runtime calls none of them. Each
// member is a slot (nil in Lua while empty). Built from a Lua table, the slots are the table's
// functions of the same names, called as its methods (the table is passed as self), and SDKName is copied.
class ISDKHelper : public Object {
public:
    ISDKHelper() = default;
    explicit ISDKHelper(const lua::LuaTable& implementation);
    const TypeInfo* Type() const override;

    std::string SDKName;
    std::function<void(std::shared_ptr<SceneObject>, Any)> Initialized;
    std::function<void(Any, Any)> Login;
    std::function<void(Any, Any)> Logout;
    std::function<Any(Any)> Call;
    std::function<void(Any)> CallBack;
    std::function<void()> Exit;
};

}  // namespace vornel::game

/*
 * Registers ISDKHelper for Lua by name and gives an object its type entry from the registry.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabind/Handler.h"
#include "platform/luabind/LuaConvert.h"
#include "src/sdk/ISDKHelper.h"

namespace vornel::game {

const TypeInfo* ISDKHelper::Type() const { return TypeRegistry::Instance().Find<ISDKHelper>(); }

void ReflectISDKHelper() {
    using H = ISDKHelper;
    // Login, Logout, Call, CallBack and Exit go in as fields rather than methods; the second
    // constructor builds the object from a Lua table.
    TypeBuilder<H>("ISDKHelper")
        .Constructor<>()
        .Constructor<lua::LuaTable>()
        .Field("SDKName", &H::SDKName)
        .Field("Initialized", &H::Initialized)
        .Field("Login", &H::Login)
        .Field("Logout", &H::Logout)
        .Field("Call", &H::Call)
        .Field("CallBack", &H::CallBack)
        .Field("Exit", &H::Exit);
}

}  // namespace vornel::game

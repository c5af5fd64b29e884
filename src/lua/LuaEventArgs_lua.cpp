#include "platform/core/TypeBuilder.h"
#include "src/lua/LuaEventArgs.h"

namespace vornel::game {

const TypeInfo* LuaEventArgs::Type() const { return TypeRegistry::Instance().Find<LuaEventArgs>(); }

void ReflectLuaEventArgs() {
    using E = LuaEventArgs;
    TypeBuilder<E>("LuaEventArgs")
        .Base<fw::GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("LuaEventID", &E::LuaEventID)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::game

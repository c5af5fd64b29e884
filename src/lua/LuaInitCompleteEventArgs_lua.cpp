#include "platform/core/TypeBuilder.h"
#include "src/lua/LuaInitCompleteEventArgs.h"

namespace vornel::game {

const TypeInfo* LuaInitCompleteEventArgs::Type() const {
    return TypeRegistry::Instance().Find<LuaInitCompleteEventArgs>();
}

void ReflectLuaInitCompleteEventArgs() {
    using E = LuaInitCompleteEventArgs;
    TypeBuilder<E>("LuaInitCompleteEventArgs")
        .Base<fw::GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::game

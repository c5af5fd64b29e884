#include "platform/core/TypeBuilder.h"
#include "src/lua/LuaInitProgressEventArgs.h"

namespace vornel::game {

const TypeInfo* LuaInitProgressEventArgs::Type() const {
    return TypeRegistry::Instance().Find<LuaInitProgressEventArgs>();
}

void ReflectLuaInitProgressEventArgs() {
    using E = LuaInitProgressEventArgs;
    TypeBuilder<E>("LuaInitProgressEventArgs")
        .Base<fw::GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("Progress", &E::Progress)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::game

/*
 * Describes LuaLoadScriptsAllCompleteEventArgs to the reflection registry as a
 * default-constructible game event with one field. Type looks the description up by class, so the
 * reflect function has to run before the lookup can find it.
 */
#include "platform/core/TypeBuilder.h"
#include "src/lua/LuaLoadScriptsAllCompleteEventArgs.h"

namespace vornel::game {

const TypeInfo* LuaLoadScriptsAllCompleteEventArgs::Type() const {
    return TypeRegistry::Instance().Find<LuaLoadScriptsAllCompleteEventArgs>();
}

void ReflectLuaLoadScriptsAllCompleteEventArgs() {
    using E = LuaLoadScriptsAllCompleteEventArgs;
    TypeBuilder<E>("LuaLoadScriptsAllCompleteEventArgs")
        .Base<fw::GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("Progress", &E::Progress)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::game

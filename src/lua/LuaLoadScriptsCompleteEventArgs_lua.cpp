/*
 * Describes LuaLoadScriptsCompleteEventArgs to the reflection registry with both its counters, and
 * has Type look that description up by class. The member names are given as strings, so renaming a
 * C++ member leaves the registered name as it was.
 */
#include "platform/core/TypeBuilder.h"
#include "src/lua/LuaLoadScriptsCompleteEventArgs.h"

namespace vornel::game {

const TypeInfo* LuaLoadScriptsCompleteEventArgs::Type() const {
    return TypeRegistry::Instance().Find<LuaLoadScriptsCompleteEventArgs>();
}

void ReflectLuaLoadScriptsCompleteEventArgs() {
    using E = LuaLoadScriptsCompleteEventArgs;
    TypeBuilder<E>("LuaLoadScriptsCompleteEventArgs")
        .Base<fw::GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("Progress", &E::Progress)
        .Field("MaxProgress", &E::MaxProgress)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::game

/*
 * Describes SceneLoadEvent to the type registry with a default constructor and its four fields, so
 * a script can create one empty and set just the callbacks it wants.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/Handler.h"
#include "src/scene/SceneLoadEvent.h"

namespace vornel::game {

const TypeInfo* SceneLoadEvent::Type() const { return TypeRegistry::Instance().Find<SceneLoadEvent>(); }

void ReflectSceneLoadEvent() {
    using E = SceneLoadEvent;
    TypeBuilder<E>("SceneLoadEvent")
        .Constructor<>()
        .Field("userData", &E::userData)
        .Field("Success", &E::Success)
        .Field("Update", &E::Update)
        .Field("Failure", &E::Failure);
}

}  // namespace vornel::game

/*
 * Registers Scene for reflection with getters only, so its properties cannot be assigned through
 * it; IsValid is a method, not a property.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/Scene.h"

namespace vornel {

void ReflectScene() {
    TypeBuilder<Scene>("Scene")
        .Property("name", &Scene::Name)
        .Property("path", &Scene::Path)
        .Property("isLoaded", &Scene::IsLoaded)
        .Property("handle", &Scene::Handle)
        .Property("rootCount", &Scene::RootCount)
        .Method("IsValid", &Scene::IsValid);
}

}  // namespace vornel

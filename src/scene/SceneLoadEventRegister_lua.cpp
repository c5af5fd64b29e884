/*
 * Registers SceneLoadEventRegister with its framework base and a default constructor; Type()
 * answers by looking that registration up.
 */
#include "platform/core/TypeBuilder.h"
#include "src/scene/SceneLoadEventRegister.h"

namespace vornel::game {

const TypeInfo* SceneLoadEventRegister::Type() const {
    return TypeRegistry::Instance().Find<SceneLoadEventRegister>();
}

void ReflectSceneLoadEventRegister() {
    TypeBuilder<SceneLoadEventRegister>("SceneLoadEventRegister").Base<fw::FrameworkComponent>().Constructor<>();
}

}  // namespace vornel::game

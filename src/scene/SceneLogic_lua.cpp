/*
 * Registers SceneLogic for scripts as a Component and resolves Type() through that registration.
 * Request data, hit layer, state, timers and lookups are offered; the lifecycle methods, the
 * handlers and the wheel are not.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabind/ContainerConvert.h"
#include "platform/luabind/Handler.h"
#include "src/scene/SceneLogic.h"

namespace vornel::game {

const TypeInfo* SceneLogic::Type() const { return TypeRegistry::Instance().Find<SceneLogic>(); }

void ReflectSceneLogic() {
    using L = SceneLogic;
    // The four properties are bound to getters alone, so a script changes the pause state through
    // Pause, which also runs the callbacks.
    TypeBuilder<L>("SceneLogic")
        .Base<Component>()
        .Constructor<>()
        .Field("UserData", &L::UserData)
        .Field("SceneAssetName", &L::SceneAssetName)
        .Field("HitLayer", &L::HitLayer)
        .Property("IsPause", &L::IsPause)
        .Property("Scene", &L::GetScene)
        .Property("SceneName", &L::SceneName)
        .Property("IsActive", &L::IsActive)
        .Method("Pause", &L::Pause)
        .Method("CreateTimer", &L::CreateTimer)
        .Method("DeleteTimer", &L::DeleteTimer)
        .Method("FindName", &L::FindName)
        .Method("FindTag", &L::FindTag);
}

}  // namespace vornel::game

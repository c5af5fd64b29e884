/*
 * Describes the scene manager for reflection and Lua: loading and unloading, the state queries,
 * and MainCamera as a readable and writable property. The container header is included for methods
 * that return lists of names.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/scene/SceneComponent.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel::fw {

// LoadScene and UnloadScene are overloaded, so a plain member pointer would be ambiguous and each
// cast picks one signature. A new overload needs its own line here to be callable by name. A
// priority passed in is accepted but has no effect on the load.
void ReflectSceneComponent() {
    using S = SceneComponent;
    using Name = const std::string&;
    // From Lua an integer second argument is the priority, anything else the user data.
    TypeBuilder<S>("SceneComponent")
        .Base<FrameworkComponent>()
        .Constructor<>()
        .Static("GetSceneName", &S::GetSceneName)
        .Method("LoadScene", static_cast<void (S::*)(Name)>(&S::LoadScene))
        .Method("LoadScene", static_cast<void (S::*)(Name, std::int32_t)>(&S::LoadScene))
        .Method("LoadScene", static_cast<void (S::*)(Name, const Any&)>(&S::LoadScene))
        .Method("LoadScene", static_cast<void (S::*)(Name, std::int32_t, const Any&)>(&S::LoadScene))
        .Method("UnloadScene", static_cast<void (S::*)(Name)>(&S::UnloadScene))
        .Method("UnloadScene", static_cast<void (S::*)(Name, const Any&)>(&S::UnloadScene))
        .Method("SceneIsLoaded", &S::SceneIsLoaded)
        .Method("SceneIsLoading", &S::SceneIsLoading)
        .Method("SceneIsUnloading", &S::SceneIsUnloading)
        .Method("GetLoadedSceneAssetNames", &S::GetLoadedSceneAssetNames)
        .Method("GetLoadingSceneAssetNames", &S::GetLoadingSceneAssetNames)
        .Method("GetUnloadingSceneAssetNames", &S::GetUnloadingSceneAssetNames)
        .Method("HasScene", &S::HasScene)
        .Method("GetScene", &S::GetScene)
        .Property("MainCamera", &S::MainCamera, &S::SetMainCamera);
}

}  // namespace vornel::fw

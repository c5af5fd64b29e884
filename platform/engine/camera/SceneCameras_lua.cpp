/*
 * Exposes the scene lookups to scripts. MainCameraOf is bound directly since it returns a single
 * pointer, while the lookups that return vectors go through lambdas that convert them to
 * lua::Array.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/camera/SceneCameras.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {

void ReflectSceneCameras() {
    using S = std::shared_ptr<Scene>;
    auto b = reflection::StaticClass<SceneCameras>("SceneCameras");
    using Objects = lua::Array<std::shared_ptr<SceneObject>>;
    using Cameras = lua::Array<std::shared_ptr<Camera>>;
    b.Static("MainCameraOf", &SceneCameras::MainCameraOf);
    TypeInfo& info = b.Info();
    reflection::Static<Cameras, S>(info, "MainCamerasOf",
                                   [](const S& s) { return Cameras(SceneCameras::MainCamerasOf(s)); });
    // Two overloads stand in for the C++ default argument: without a name, the roots called "root"
    // are returned.
    reflection::Static<Objects, S>(info, "RootsOf", [](const S& s) { return Objects(SceneCameras::RootsOf(s)); });
    reflection::Static<Objects, S, std::string>(
        info, "RootsOf", [](const S& s, const std::string& name) { return Objects(SceneCameras::RootsOf(s, name)); });
}

}  // namespace vornel

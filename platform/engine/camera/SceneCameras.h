#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vornel {

class Camera;
class Scene;
class SceneObject;

// Lookups the scene switching of the game relies on: a scene's content sits under root objects named "root", and
// its main camera carries the tag "MainCamera".
class SceneCameras {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";
    static constexpr const char* kRootName = "root";

    // Every camera below the scene's root objects (inactive ones included) whose object is tagged "MainCamera",
    // in hierarchy order.
    static std::vector<std::shared_ptr<Camera>> MainCamerasOf(const std::shared_ptr<Scene>& scene);
    // The first of them; null when there is none.
    static std::shared_ptr<Camera> MainCameraOf(const std::shared_ptr<Scene>& scene);
    // The scene's root objects of that name (default "root"), in order.
    static std::vector<std::shared_ptr<SceneObject>> RootsOf(const std::shared_ptr<Scene>& scene,
                                                             const std::string& name = kRootName);
};

}  // namespace vornel

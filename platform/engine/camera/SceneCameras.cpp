/*
 * Searches a scene's root objects afresh on each call and keeps no results. A null or invalid
 * scene counts as an empty one.
 */
#include "platform/engine/camera/SceneCameras.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/camera/Camera.h"

namespace vornel {

std::vector<std::shared_ptr<Camera>> SceneCameras::MainCamerasOf(const std::shared_ptr<Scene>& scene) {
    std::vector<std::shared_ptr<Camera>> out;
    if (!scene || !scene->IsValid()) return out;
    // The true argument takes in inactive objects. The tag is tested on the camera's own object,
    // not on the root above it.
    for (const auto& root : scene->RootObjects())
        for (const auto& camera : root->GetComponentsInChildren<Camera>(true))
            if (auto owner = camera->GetSceneObject(); owner && owner->CompareTag(kMainCameraTag))
                out.push_back(camera);
    return out;
}

// Collects the whole list just to take its first entry, so it costs as much as MainCamerasOf.
std::shared_ptr<Camera> SceneCameras::MainCameraOf(const std::shared_ptr<Scene>& scene) {
    auto all = MainCamerasOf(scene);
    return all.empty() ? nullptr : all.front();
}

std::vector<std::shared_ptr<SceneObject>> SceneCameras::RootsOf(const std::shared_ptr<Scene>& scene,
                                                                const std::string& name) {
    std::vector<std::shared_ptr<SceneObject>> out;
    if (!scene || !scene->IsValid()) return out;
    for (const auto& root : scene->RootObjects())
        if (root->Name() == name) out.push_back(root);
    return out;
}

}  // namespace vornel

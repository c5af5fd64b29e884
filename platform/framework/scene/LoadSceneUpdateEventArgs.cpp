/*
 * Event record for the progress of a scene load, filled by the scene manager and set back to its
 * defaults by Clear.
 */
#include "platform/framework/scene/LoadSceneUpdateEventArgs.h"

#include "platform/core/Type.h"

namespace vornel::fw {

const TypeInfo* LoadSceneUpdateEventArgs::Type() const {
    return TypeRegistry::Instance().Find<LoadSceneUpdateEventArgs>();
}

std::shared_ptr<LoadSceneUpdateEventArgs> LoadSceneUpdateEventArgs::Fill(const std::string& sceneAssetName,
                                                                         float progress, const Any& userData) {
    SceneAssetName = sceneAssetName;
    Progress = progress;
    UserData = userData;
    // The result is this object, not a copy, ready to be queued.
    return SharedAs<LoadSceneUpdateEventArgs>();
}

void LoadSceneUpdateEventArgs::Clear() {
    SceneAssetName.clear();
    Progress = 0;
    // Releases the caller's value along with the other fields.
    UserData = Any();
}

}  // namespace vornel::fw

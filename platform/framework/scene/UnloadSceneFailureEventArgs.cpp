/*
 * Event record for a refused scene unload; it carries the scene name and user data but no reason.
 */
#include "platform/framework/scene/UnloadSceneFailureEventArgs.h"

#include "platform/core/Type.h"

namespace vornel::fw {

const TypeInfo* UnloadSceneFailureEventArgs::Type() const {
    return TypeRegistry::Instance().Find<UnloadSceneFailureEventArgs>();
}

std::shared_ptr<UnloadSceneFailureEventArgs> UnloadSceneFailureEventArgs::Fill(const std::string& sceneAssetName,
                                                                               const Any& userData) {
    SceneAssetName = sceneAssetName;
    UserData = userData;
    // Returns this object so that it can be queued directly.
    return SharedAs<UnloadSceneFailureEventArgs>();
}

void UnloadSceneFailureEventArgs::Clear() {
    SceneAssetName.clear();
    // Lets go of the caller's value.
    UserData = Any();
}

}  // namespace vornel::fw

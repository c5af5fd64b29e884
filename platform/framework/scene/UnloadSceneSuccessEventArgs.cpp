/*
 * Event record for a finished scene unload, filled by RunUnload's event call and emptied by Clear.
 */
#include "platform/framework/scene/UnloadSceneSuccessEventArgs.h"

#include "platform/core/Type.h"

namespace vornel::fw {

const TypeInfo* UnloadSceneSuccessEventArgs::Type() const {
    return TypeRegistry::Instance().Find<UnloadSceneSuccessEventArgs>();
}

std::shared_ptr<UnloadSceneSuccessEventArgs> UnloadSceneSuccessEventArgs::Fill(const std::string& sceneAssetName,
                                                                               const Any& userData) {
    SceneAssetName = sceneAssetName;
    UserData = userData;
    // The same object comes back, so the call chains into Fire.
    return SharedAs<UnloadSceneSuccessEventArgs>();
}

void UnloadSceneSuccessEventArgs::Clear() {
    SceneAssetName.clear();
    // Releases the caller's value.
    UserData = Any();
}

}  // namespace vornel::fw

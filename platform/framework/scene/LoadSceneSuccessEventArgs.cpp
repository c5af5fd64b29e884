/*
 * Event record for a finished scene load, filled by the scene manager when the scene is built and
 * reset by Clear.
 */
#include "platform/framework/scene/LoadSceneSuccessEventArgs.h"

#include "platform/core/Type.h"

namespace vornel::fw {

const TypeInfo* LoadSceneSuccessEventArgs::Type() const {
    return TypeRegistry::Instance().Find<LoadSceneSuccessEventArgs>();
}

std::shared_ptr<LoadSceneSuccessEventArgs> LoadSceneSuccessEventArgs::Fill(const std::string& sceneAssetName,
                                                                           float duration, const Any& userData) {
    SceneAssetName = sceneAssetName;
    Duration = duration;
    UserData = userData;
    // Hands back this same object, typed, so the call can be chained into Fire.
    return SharedAs<LoadSceneSuccessEventArgs>();
}

void LoadSceneSuccessEventArgs::Clear() {
    SceneAssetName.clear();
    Duration = 0;
    // Drops the record's hold on the caller's value.
    UserData = Any();
}

}  // namespace vornel::fw

/*
 * Event record for a failed scene load: Fill stores the scene name, message and caller data and
 * returns the same object, and Clear empties it again.
 */
#include "platform/framework/scene/LoadSceneFailureEventArgs.h"

#include "platform/core/Type.h"

namespace vornel::fw {

const TypeInfo* LoadSceneFailureEventArgs::Type() const {
    return TypeRegistry::Instance().Find<LoadSceneFailureEventArgs>();
}

// Returning the record itself lets FireEvent acquire, fill and queue it in one expression.
std::shared_ptr<LoadSceneFailureEventArgs> LoadSceneFailureEventArgs::Fill(const std::string& sceneAssetName,
                                                                           const std::string& errorMessage,
                                                                           const Any& userData) {
    SceneAssetName = sceneAssetName;
    ErrorMessage = errorMessage;
    UserData = userData;
    return SharedAs<LoadSceneFailureEventArgs>();
}

void LoadSceneFailureEventArgs::Clear() {
    SceneAssetName.clear();
    ErrorMessage.clear();
    // Assigning an empty Any lets go of the caller's value.
    UserData = Any();
}

}  // namespace vornel::fw

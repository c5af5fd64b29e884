/*
 * Declares the record that names an unloaded scene and returns the user data given to UnloadScene.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// A scene loaded by the scene manager was unloaded.
class UnloadSceneSuccessEventArgs final : public GameEventArgs {
public:
    // Usable without an instance, for subscribing or counting by kind.
    static int EventId() { return EventIdOf<UnloadSceneSuccessEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<UnloadSceneSuccessEventArgs> Fill(const std::string& sceneAssetName, const Any& userData);
    void Clear() override;

    std::string SceneAssetName;
    Any UserData;
};

}  // namespace vornel::fw

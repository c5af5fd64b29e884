/*
 * Declares the record that tells subscribers which scene was loaded, how long it took and which
 * user data came with the request.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// A scene asset finished loading through the scene manager.
class LoadSceneSuccessEventArgs final : public GameEventArgs {
public:
    // Static, so subscribers can be counted by kind without creating a record.
    static int EventId() { return EventIdOf<LoadSceneSuccessEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<LoadSceneSuccessEventArgs> Fill(const std::string& sceneAssetName, float duration,
                                                    const Any& userData);
    void Clear() override;

    std::string SceneAssetName;
    // Seconds from the load request until the scene was built.
    float Duration = 0;
    Any UserData;
};

}  // namespace vornel::fw

/*
 * Declares the record that reports how far a scene load has come, together with the scene name and
 * the request's user data.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// Progress (0 to 1) of a scene load through the scene manager.
class LoadSceneUpdateEventArgs final : public GameEventArgs {
public:
    // Id returns the same number, so a record matches subscriptions made by kind.
    static int EventId() { return EventIdOf<LoadSceneUpdateEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<LoadSceneUpdateEventArgs> Fill(const std::string& sceneAssetName, float progress,
                                                   const Any& userData);
    void Clear() override;

    std::string SceneAssetName;
    // The scene manager sends just two values, 0 while reading and 1 once built.
    float Progress = 0;
    Any UserData;
};

}  // namespace vornel::fw

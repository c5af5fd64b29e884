#pragma once

#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// A scene unload through the scene manager was refused; the scene stays as it was.
class UnloadSceneFailureEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<UnloadSceneFailureEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<UnloadSceneFailureEventArgs> Fill(const std::string& sceneAssetName, const Any& userData);
    void Clear() override;

    std::string SceneAssetName;
    Any UserData;
};

}  // namespace vornel::fw

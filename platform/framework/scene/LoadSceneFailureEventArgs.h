#pragma once

#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// A scene load through the scene manager failed or was refused; nothing was loaded.
class LoadSceneFailureEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<LoadSceneFailureEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<LoadSceneFailureEventArgs> Fill(const std::string& sceneAssetName, const std::string& errorMessage,
                                                    const Any& userData);
    void Clear() override;

    std::string SceneAssetName;
    std::string ErrorMessage;
    Any UserData;
};

}  // namespace vornel::fw

#pragma once

#include <functional>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel::game {

using LoadSceneSuccess = std::function<void(const std::string& SceneAssetName, float Duration, const Any& userData)>;
using LoadSceneUpdate = std::function<void(const std::string& SceneAssetName, float Progress, const Any& userData)>;
using LoadSceneFailure =
    std::function<void(const std::string& SceneAssetName, const std::string& ErrorMessage, const Any& userData)>;

// The user data of a plain scene-manager load: the callbacks its success, progress and failure events are routed
// to (SceneLoadEventRegister), each handed `userData` back. Any of them may be empty. Such a load gets no scene
// logic. Lua: SceneLoadEvent(), then set the fields.
class SceneLoadEvent : public Object {
public:
    const TypeInfo* Type() const override;

    Any userData;
    LoadSceneSuccess Success;
    LoadSceneUpdate Update;
    LoadSceneFailure Failure;
};

}  // namespace vornel::game

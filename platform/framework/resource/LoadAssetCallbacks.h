#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/framework/resource/LoadResourceStatus.h"

namespace vornel::fw {

// Success: the asset's name, the asset, seconds from the request to the delivery, the caller's user data.
using LoadAssetSuccessCallback =
    std::function<void(const std::string& assetName, std::shared_ptr<Object> asset, float duration, const Any& userData)>;
// Failure: the asset's name, why, a message naming the asset, the caller's user data.
using LoadAssetFailureCallback = std::function<void(const std::string& assetName, LoadResourceStatus status,
                                                    const std::string& errorMessage, const Any& userData)>;

// The two callbacks of one asset load; either may be empty (that outcome is then not reported).
// Lua: LoadAssetCallbacks(success, failure).
struct LoadAssetCallbacks {
    using IsValueType = void;

    LoadAssetCallbacks() = default;
    explicit LoadAssetCallbacks(LoadAssetSuccessCallback success, LoadAssetFailureCallback failure = {})
        : LoadAssetSuccess(std::move(success)), LoadAssetFailure(std::move(failure)) {}

    LoadAssetSuccessCallback LoadAssetSuccess;
    LoadAssetFailureCallback LoadAssetFailure;
};

}  // namespace vornel::fw

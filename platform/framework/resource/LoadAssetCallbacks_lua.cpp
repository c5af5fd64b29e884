/*
 * Describes LoadAssetCallbacks to the type system, with its three constructors and both callbacks
 * as named fields.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/resource/LoadAssetCallbacks.h"
#include "platform/luabind/Handler.h"

namespace vornel::fw {

void ReflectLoadAssetCallbacks() {
    using C = LoadAssetCallbacks;
    // The one-argument form is listed separately because a default argument is not part of a
    // constructor's type.
    TypeBuilder<C>("LoadAssetCallbacks")
        .Constructor<>()
        .Constructor<LoadAssetSuccessCallback>()
        .Constructor<LoadAssetSuccessCallback, LoadAssetFailureCallback>()
        .Field("LoadAssetSuccess", &C::LoadAssetSuccess)
        .Field("LoadAssetFailure", &C::LoadAssetFailure);
}

}  // namespace vornel::fw

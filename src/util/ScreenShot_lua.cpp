/*
 * Registers ScreenShot in the reflection registry as a default-constructible framework component
 * whose capture and texture helpers are static functions. The type lookup finds the class through
 * that same registry, so the registration has to run before the lookup is used.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/camera/Camera.h"
#include "platform/uikit/UiObject.h"
#include "src/util/ScreenShot.h"

namespace vornel::game {

const TypeInfo* ScreenShot::Type() const { return TypeRegistry::Instance().Find<ScreenShot>(); }

void ReflectScreenShot() {
    using X = ScreenShot;
    TypeBuilder<X>("ScreenShot")
        .Base<fw::FrameworkComponent>()
        .Constructor<>()
        .Static("CaptureCamera", &X::CaptureCamera)
        .Static("CaptureUIImage", &X::CaptureUIImage)
        .Static("GetCaptureUIImag", &X::GetCaptureUIImag)
        .Static("CreateTexture2D", &X::CreateTexture2D)
        .Static("AddLogo", &X::AddLogo)
        .Static("RotateTexture", &X::RotateTexture);
}

}  // namespace vornel::game

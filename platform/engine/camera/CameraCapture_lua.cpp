/*
 * Offers scripts three overloads of CaptureCamera, each of which tests its arguments before it
 * dereferences the camera. The two that return a texture give null for a null camera; the one that
 * draws into a given target does nothing when the camera or the target is missing.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/camera/CameraCapture.h"
#include "platform/engine/render/RenderTexture.h"

namespace vornel {

void ReflectCameraCapture() {
    using Cam = std::shared_ptr<Camera>;
    using Tex = std::shared_ptr<Texture2D>;
    auto b = reflection::StaticClass<CameraCapture>("CameraCapture");
    TypeInfo& info = b.Info();
    // The lambda lets the C++ default sizes apply: 0 by 0, hence the screen's size.
    reflection::Static<Tex, Cam>(info, "CaptureCamera",
                                 [](const Cam& c) { return IsNull(c) ? nullptr : CameraCapture::CaptureCamera(*c); });
    reflection::Static<Tex, Cam, std::int32_t, std::int32_t>(
        info, "CaptureCamera", [](const Cam& c, std::int32_t w, std::int32_t h) {
            return IsNull(c) ? nullptr : CameraCapture::CaptureCamera(*c, w, h);
        });
    reflection::Static<void, Cam, std::shared_ptr<RenderTexture>>(
        info, "CaptureCamera", [](const Cam& c, const std::shared_ptr<RenderTexture>& rt) {
            if (!IsNull(c) && rt) CameraCapture::CaptureCamera(*c, rt);
        });
}

}  // namespace vornel

/*
 * Takes a camera's picture by pointing it at another render texture for the length of one Render
 * call. The sized overload creates that texture, draws into it through the first overload, makes
 * it the active one so that ReadPixels copies from it, and puts the earlier active texture back
 * before releasing its own.
 */
#include "platform/engine/camera/CameraCapture.h"

#include "platform/engine/EngineLog.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/render/RenderTexture.h"

namespace vornel {

void CameraCapture::CaptureCamera(Camera& camera, const std::shared_ptr<RenderTexture>& target) {
    auto previous = camera.targetTexture;
    camera.targetTexture = target;
    camera.Render();
    camera.targetTexture = previous;
}

std::shared_ptr<Texture2D> CameraCapture::CaptureCamera(Camera& camera, std::int32_t width, std::int32_t height) {
    if (width == 0) width = Screen::Width();
    if (height == 0) height = Screen::Height();
    // Tested after the zeros are replaced, so a screen size out of range is refused as well; -1 by
    // 256 logs an error and gives null.
    if (width < 1 || height < 1 || width > RenderTexture::kMaxSide || height > RenderTexture::kMaxSide) {
        EngineLog::LogError("CaptureCamera: unsupported size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    auto target = std::make_shared<RenderTexture>(width, height, 24);
    target->SetName("Capture");
    CaptureCamera(camera, target);
    auto previousActive = RenderTexture::Active();
    RenderTexture::SetActive(target);
    auto picture = std::make_shared<Texture2D>(width, height, TextureFormat::RGB24, false);
    RenderTexture::ReadPixels(*picture, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    picture->Apply();
    RenderTexture::SetActive(previousActive);
    target->Release();
    return picture;
}

}  // namespace vornel

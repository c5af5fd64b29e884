#pragma once

#include <cstdint>
#include <memory>

namespace vornel {

class Camera;
class RenderTexture;
class Texture2D;

// Pictures of what a camera sees (the headless picture of Camera::Render).
class CameraCapture {
public:
    // Renders the camera once into `target`; the camera's own target is restored afterwards.
    static void CaptureCamera(Camera& camera, const std::shared_ptr<RenderTexture>& target);
    // Renders the camera into a new render texture of the size (the screen's when 0), reads it into a new RGB24
    // texture without mip chain and releases the render texture; the camera's target and the active render
    // texture are restored. Null for a size outside 1..16384.
    static std::shared_ptr<Texture2D> CaptureCamera(Camera& camera, std::int32_t width = 0, std::int32_t height = 0);
};

}  // namespace vornel

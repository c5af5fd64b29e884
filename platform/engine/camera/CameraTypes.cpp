/*
 * Registers the camera library's reflected types once per process; the once flag makes concurrent
 * first callers wait until the registration has finished.
 */
#include "platform/engine/camera/CameraTypes.h"

#include <mutex>

#include "platform/engine/render/RenderTypes.h"

namespace vornel {

void ReflectRay();
void ReflectCamera();
void ReflectCameraCapture();
void ReflectSceneCameras();

void RegisterCameraTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterRenderTypes();
        ReflectRay();
        ReflectCamera();
        ReflectCameraCapture();
        ReflectSceneCameras();
    });
}

}  // namespace vornel

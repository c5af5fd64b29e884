/*
 * Describes Camera and its two enums to the reflection registry, which is how scripts reach them.
 * Plain settings are bound as fields straight to the members, while derived values go through
 * getters. Functions that return a vector are wrapped so that they hand over a lua::Array instead,
 * once in a helper function and once in a lambda.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {
namespace {

// Builds a new array on each call, so a script that walks the cameras repeatedly does better to
// keep the result.
lua::Array<std::shared_ptr<Camera>> AllCameras() { return lua::Array<std::shared_ptr<Camera>>(Camera::AllCameras()); }

}  // namespace

void ReflectCamera() {
    using C = Camera;
    // Names and numbers are written out by hand here and below, so a change to either enum in
    // Camera.h has to be repeated.
    ReflectEnum<CameraClear>("CameraClear", {{"Background", 1}, {"DepthOnly", 2}, {"Nothing", 3}});
    ReflectEnum<CameraStage>("CameraStage", {{"BeforeOpaque", 0},
                                             {"AfterOpaque", 1},
                                             {"BeforeImageEffects", 2},
                                             {"AfterImageEffects", 3},
                                             {"AfterEverything", 4}});
    // The aspect is a property because the camera stores it as an optional: reading gives the
    // computed ratio while it is unset, writing fixes it, and ResetAspect makes it follow the
    // pixel rectangle again.
    auto b = TypeBuilder<C>("Camera");
    b.Base<Component>()
        .Constructor<>()
        .Field("fieldOfView", &C::fieldOfView)
        .Field("nearClipPlane", &C::nearClipPlane)
        .Field("farClipPlane", &C::farClipPlane)
        .Field("orthographic", &C::orthographic)
        .Field("orthographicSize", &C::orthographicSize)
        .Field("depth", &C::depth)
        .Field("cullingMask", &C::cullingMask)
        .Field("clearMode", &C::clearMode)
        .Field("backgroundColor", &C::backgroundColor)
        .Field("viewport", &C::viewport)
        .Field("multisampling", &C::multisampling)
        .Field("targetTexture", &C::targetTexture)
        .Property("aspect", &C::Aspect, &C::SetAspect)
        .Property("pixelViewport", &C::PixelViewport)
        .Property("pixelWidth", &C::PixelWidth)
        .Property("pixelHeight", &C::PixelHeight)
        .Property("worldToCameraMatrix", &C::WorldToCameraMatrix)
        .Property("cameraToWorldMatrix", &C::CameraToWorldMatrix)
        .Property("projectionMatrix", &C::ProjectionMatrix)
        .Property("renderCount", &C::RenderCount)
        .Property("commandBufferCount", &C::CommandBufferCount)
        .Method("ResetAspect", &C::ResetAspect)
        .Method("WorldToViewportPoint", &C::WorldToViewportPoint)
        .Method("WorldToScreenPoint", &C::WorldToScreenPoint)
        .Method("ViewportToWorldPoint", &C::ViewportToWorldPoint)
        .Method("ScreenToWorldPoint", &C::ScreenToWorldPoint)
        .Method("ScreenToViewportPoint", &C::ScreenToViewportPoint)
        .Method("ViewportToScreenPoint", &C::ViewportToScreenPoint)
        .Method("ViewportPointToRay", &C::ViewportPointToRay)
        .Method("ScreenPointToRay", &C::ScreenPointToRay)
        .Method("Render", &C::Render)
        .Method("AddCommandBuffer", &C::AddCommandBuffer)
        .Method("RemoveCommandBuffer", &C::RemoveCommandBuffer)
        .Method("RemoveCommandBuffers", &C::RemoveCommandBuffers)
        .Method("RemoveAllCommandBuffers", &C::RemoveAllCommandBuffers)
        .StaticProperty("main", &C::Main)
        .StaticProperty("allCamerasCount", &C::AllCamerasCount)
        .StaticProperty("current", &C::Current)
        .StaticProperty("allCameras", &AllCameras);
    // Registered apart from the chain above because the returned vector has to be converted to a
    // lua::Array.
    reflection::Method<C, lua::Array<std::shared_ptr<CommandBuffer>>, CameraStage>(
        b.Info(), "GetCommandBuffers",
        [](C& c, CameraStage e) { return lua::Array<std::shared_ptr<CommandBuffer>>(c.GetCommandBuffers(e)); });
}

}  // namespace vornel

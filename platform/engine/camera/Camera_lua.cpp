#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {

void ReflectCamera() {
    using C = Camera;
    ReflectEnum<CameraClearFlags>("CameraClearFlags", {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}});
    ReflectEnum<CameraEvent>("CameraEvent",
                             {{"BeforeDepthTexture", 0}, {"AfterDepthTexture", 1}, {"BeforeDepthNormalsTexture", 2},
                              {"AfterDepthNormalsTexture", 3}, {"BeforeGBuffer", 4}, {"AfterGBuffer", 5},
                              {"BeforeLighting", 6}, {"AfterLighting", 7}, {"BeforeFinalPass", 8},
                              {"AfterFinalPass", 9}, {"BeforeForwardOpaque", 10}, {"AfterForwardOpaque", 11},
                              {"BeforeImageEffectsOpaque", 12}, {"AfterImageEffectsOpaque", 13}, {"BeforeSkybox", 14},
                              {"AfterSkybox", 15}, {"BeforeForwardAlpha", 16}, {"AfterForwardAlpha", 17},
                              {"BeforeImageEffects", 18}, {"AfterImageEffects", 19}, {"AfterEverything", 20}});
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
        .Field("clearFlags", &C::clearFlags)
        .Field("backgroundColor", &C::backgroundColor)
        .Field("rect", &C::rect)
        .Field("allowMSAA", &C::allowMSAA)
        .Field("allowHDR", &C::allowHDR)
        .Field("targetTexture", &C::targetTexture)
        .Property("aspect", &C::Aspect, &C::SetAspect)
        .Property("pixelRect", &C::PixelRect)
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
        .StaticProperty("allCameras", +[] { return lua::Array<std::shared_ptr<C>>(C::AllCameras()); });
    reflection::Method<C, lua::Array<std::shared_ptr<CommandBuffer>>, CameraEvent>(
        b.Info(), "GetCommandBuffers",
        [](C& c, CameraEvent e) { return lua::Array<std::shared_ptr<CommandBuffer>>(c.GetCommandBuffers(e)); });
}

}  // namespace vornel

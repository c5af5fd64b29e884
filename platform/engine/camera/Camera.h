#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Rect.h"
#include "platform/engine/Component.h"
#include "platform/engine/camera/Ray.h"

namespace vornel {

class CommandBuffer;
class RenderTexture;

// What a camera's picture starts from: its background colour (and the far depth), the far depth only, or what
// the target holds already.
enum class CameraClear : std::int32_t { Background = 1, DepthOnly = 2, Nothing = 3 };

// Where in a camera's picture an attached command buffer runs.
enum class CameraStage : std::int32_t {
    BeforeOpaque = 0,
    AfterOpaque = 1,
    BeforeImageEffects = 2,
    AfterImageEffects = 3,
    AfterEverything = 4,
};

// A view into the scene. It looks along its transform's forward axis (left-handed, y up; the transform's scale is
// ignored), perspective with a vertical field of view or orthographic with a half height (`orthographicSize`).
// Screen points are pixels of its picture (the target texture, else the screen) from the bottom left, within its
// viewport rectangle `viewport` (fractions of the picture); viewport points are 0..1 over that rectangle; the z of both
// is the distance in front of the camera along its forward axis. Rays start on the near plane.
//
// Render draws a headless picture (docs/architecture.md): the camera's background, then the box of every active
// renderer on its culling layers, flat-shaded in the renderer's colour, then the image effects of its object.
class Camera final : public Component {
public:
    Camera();
    const TypeInfo* Type() const override;

    void OnEnable() override;
    void OnDisable() override;

    // The first active and enabled camera tagged "MainCamera", in hierarchy order of the loaded scenes (then the
    // scene kept across scene changes); null when there is none.
    static std::shared_ptr<Camera> Main();
    // Every active and enabled camera, in hierarchy order.
    static std::vector<std::shared_ptr<Camera>> AllCameras();
    static std::int32_t AllCamerasCount();
    // The camera whose Render is running; null outside.
    static std::shared_ptr<Camera> Current();

    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;
    float depth = 0;
    std::int32_t cullingMask = -1;
    CameraClear clearMode = CameraClear::Background;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    Rect viewport{0, 0, 1, 1};
    bool multisampling = true;
    std::shared_ptr<RenderTexture> targetTexture;

    // Width ÷ height of the pixel rectangle unless set; ResetAspect goes back to that.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_.reset(); }
    // The viewport rectangle in pixels of the picture.
    Rect PixelViewport() const;
    std::int32_t PixelWidth() const;
    std::int32_t PixelHeight() const;

    // World to camera space (camera space looks down -z, as projection matrices expect) and back.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    // Whether any part of the box lies inside the view (near and far planes included).
    bool SeesBox(const Vector3& min, const Vector3& max) const;

    // Draws the picture into the target texture (the screen when none).
    void Render();
    std::int32_t RenderCount() const { return renderCount_; }

    void AddCommandBuffer(CameraStage event, const std::shared_ptr<CommandBuffer>& buffer);
    void RemoveCommandBuffer(CameraStage event, const std::shared_ptr<CommandBuffer>& buffer);
    void RemoveCommandBuffers(CameraStage event);
    void RemoveAllCommandBuffers() { buffers_.clear(); }
    std::vector<std::shared_ptr<CommandBuffer>> GetCommandBuffers(CameraStage event) const;
    std::int32_t CommandBufferCount() const { return static_cast<std::int32_t>(buffers_.size()); }

private:
    void RunBuffers(CameraStage from, CameraStage to, const std::shared_ptr<RenderTexture>& target);
    void ApplyImageEffects(const std::shared_ptr<RenderTexture>& target);

    std::optional<float> aspect_;
    std::vector<std::pair<CameraStage, std::shared_ptr<CommandBuffer>>> buffers_;
    std::int32_t renderCount_ = 0;
    bool listed_ = false;
};

}  // namespace vornel

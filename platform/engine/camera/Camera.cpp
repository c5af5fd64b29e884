/*
 * Implements the camera: the list of enabled cameras, the conversions between world, viewport and
 * screen space, and the rendering of one camera into its target. Enabling and disabling keep the
 * shared CameraState up to date, and Main, AllCameras and the visibility pass that runs as a frame
 * hook all read it. The matrices and point conversions share Aspect and ViewOf, so a change to
 * either must suit both. Render clears the target, draws the scene and applies image effects, with
 * command buffers run between those steps.
 */
#include "platform/engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/Type.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HookCall.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"
#include "platform/engine/camera/CameraImageEffect.h"
#include "platform/engine/camera/SceneRasterizer.h"
#include "platform/engine/camera/VisibilityListener.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/ComponentMessage.h"
#include "platform/engine/render/EngineLocal.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Renderer.h"

namespace vornel {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Declared early because the constructor of CameraState hands it to the engine as a frame hook.
void VisibilityPass();

// Holds plain pointers that do not keep cameras alive; OnEnable adds them and OnDisable has to
// take them out again. Constructing the state also installs the renderer drawer and the visibility
// hook, so neither is in place before State() is first called.
struct CameraState {
    std::vector<Camera*> cameras;  // active and enabled, in the order they were enabled
    Camera* current = nullptr;

    CameraState() {
        Graphics::SetRendererDrawer([](Renderer& renderer, const Material* /*material*/, RenderTexture& target) {
            // The camera being rendered is preferred, then the main one; with neither, nothing is
            // drawn.
            auto camera = Camera::Current();
            if (!camera) camera = Camera::Main();
            if (camera) SceneRasterizer::DrawRenderer(*camera, renderer, renderer.DrawColor(), target);
        });
        if (Engine* engine = Engine::Current()) engine->AddFrameHook([](float, float) { VisibilityPass(); });
    }
};

CameraState& State() {
    // Allocated once and never deleted, so no static destructor tears it down at program exit.
    static auto* local = new EngineLocal<CameraState>;
    return local->Get();
}

// Place of an object in the hierarchy: its scene's place among the scenes, then sibling indices from the root.
std::vector<int> HierarchyKey(const SceneObject& object) {
    std::vector<int> key;
    const SceneObject* o = &object;
    std::shared_ptr<SceneObject> parent;
    // Indices are gathered from the object upwards and reversed at the end. The second child of
    // the root at index 3 in the first scene gives 1, 3, 0, which becomes {0, 3, 1}. Its parent
    // has {0, 3}, a prefix, and so sorts before it.
    while ((parent = o->Parent())) {
        const auto& siblings = parent->Children();
        key.push_back(static_cast<int>(
            std::find_if(siblings.begin(), siblings.end(), [o](const auto& c) { return c.get() == o; }) -
            siblings.begin()));
        o = parent.get();
    }
    int sceneIndex = 0;
    int rootIndex = 0;
    if (auto scene = o->GetScene()) {
        if (Engine* engine = Engine::Current()) {
            const auto scenes = engine->Scenes().AllScenes();
            sceneIndex = static_cast<int>(std::find(scenes.begin(), scenes.end(), scene) - scenes.begin());
        }
        const auto& roots = scene->RootObjects();
        rootIndex = static_cast<int>(
            std::find_if(roots.begin(), roots.end(), [o](const auto& r) { return r.get() == o; }) - roots.begin());
    }
    key.push_back(rootIndex);
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

// Cameras without a scene object have no place in the hierarchy and are left out. The keys compare
// element by element, so scene order decides first, then root order, then each level below.
std::vector<std::shared_ptr<Camera>> InHierarchyOrder(std::vector<Camera*> cameras) {
    std::vector<std::pair<std::vector<int>, std::shared_ptr<Camera>>> keyed;
    for (Camera* c : cameras)
        if (auto owner = c->GetSceneObject()) keyed.emplace_back(HierarchyKey(*owner), c->SharedAs<Camera>());
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<Camera>> out;
    for (auto& [key, camera] : keyed) out.push_back(std::move(camera));
    return out;
}

// Decides once per frame whether any enabled camera sees each active renderer, and sends a message
// where that changed. With no cameras, nothing counts as seen.
void VisibilityPass() {
    const auto renderers = Renderer::ActiveRenderers();
    if (renderers.empty()) return;
    const auto cameras = State().cameras;
    // Owning references are taken up front because a listener may destroy or disable renderers
    // while the loop runs; the check at the top of the loop then skips those.
    std::vector<std::shared_ptr<Renderer>> keep;
    keep.reserve(renderers.size());
    for (Renderer* r : renderers) keep.push_back(r->SharedAs<Renderer>());
    for (const auto& r : keep) {
        if (IsNull(r) || !r->IsActiveAndEnabled()) continue;
        auto owner = r->GetSceneObject();
        if (!owner) continue;
        bool seen = false;
        const int layer = owner->Layer();
        if (!cameras.empty()) {
            const Bounds b = r->GetBounds();
            // The shift binds tighter than the mask: a cullingMask of 8 shifted right by layer 3
            // leaves 1, so that layer is drawn. The cheap layer test comes before the box test,
            // and one camera that sees the box is enough.
            for (Camera* c : cameras)
                if ((c->cullingMask >> layer & 1) && c->SeesBox(b.min(), b.max())) {
                    seen = true;
                    break;
                }
        }
        // A false result skips the message, so listeners hear about transitions and not about
        // every frame.
        if (!r->SetVisible(seen)) continue;
        const char* message = seen ? "OnBecameVisible" : "OnBecameInvisible";
        // The callback returns true for a component it has served through VisibilityListener and
        // false for others.
        SendComponentMessage(*owner, message, {}, [seen](Component& c) {
            auto* listener = dynamic_cast<VisibilityListener*>(&c);
            if (!listener) return false;
            if (seen)
                listener->OnBecameVisible();
            else
                listener->OnBecameInvisible();
            return true;
        });
    }
}

}  // namespace

Camera::Camera() = default;

const TypeInfo* Camera::Type() const { return TypeRegistry::Instance().Find<Camera>(); }

void Camera::OnEnable() {
    // listed_ keeps the camera from entering the list twice, which would make it count double.
    if (listed_) return;
    State().cameras.push_back(this);
    listed_ = true;
}

void Camera::OnDisable() {
    if (!listed_) return;
    auto& state = State();
    std::erase(state.cameras, this);
    // Otherwise Current() would go on returning a camera that is no longer enabled.
    if (state.current == this) state.current = nullptr;
    listed_ = false;
}

// Searches the enabled cameras on every call, so a changed tag or a disabled camera shows at once.
// Keys are built and sorted only when several carry the tag, and the first in the hierarchy wins.
std::shared_ptr<Camera> Camera::Main() {
    std::vector<Camera*> tagged;
    for (Camera* c : State().cameras)
        if (auto owner = c->GetSceneObject(); owner && owner->CompareTag("MainCamera")) tagged.push_back(c);
    if (tagged.empty()) return nullptr;
    if (tagged.size() == 1) return tagged.front()->SharedAs<Camera>();
    return InHierarchyOrder(tagged).front();
}

std::vector<std::shared_ptr<Camera>> Camera::AllCameras() { return InHierarchyOrder(State().cameras); }

std::int32_t Camera::AllCamerasCount() { return static_cast<std::int32_t>(State().cameras.size()); }

std::shared_ptr<Camera> Camera::Current() {
    Camera* c = State().current;
    return c ? c->SharedAs<Camera>() : nullptr;
}

float Camera::Aspect() const {
    // An aspect set explicitly wins over the viewport's shape. Otherwise a viewport of 960 by 1080
    // pixels gives about 0.89, and one with no height gives 1 to avoid dividing by zero.
    if (aspect_) return *aspect_;
    const Rect r = PixelViewport();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Rect Camera::PixelViewport() const {
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    if (targetTexture && !IsNull(targetTexture)) {
        w = static_cast<float>(targetTexture->Width());
        h = static_cast<float>(targetTexture->Height());
    }
    // The edges are clamped, not the size, so the part hanging outside the target is cut off. With
    // x -0.25 and width 0.5 on a target 800 wide, the edges become 0 and 0.25 and the result is
    // 200 pixels wide. A negative width ends up as 0.
    const float x0 = MathUtil::Clamp01(viewport.x);
    const float y0 = MathUtil::Clamp01(viewport.y);
    const float x1 = MathUtil::Clamp01(viewport.x + viewport.width);
    const float y1 = MathUtil::Clamp01(viewport.y + viewport.height);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

std::int32_t Camera::PixelWidth() const { return static_cast<std::int32_t>(std::lround(PixelViewport().width)); }
std::int32_t Camera::PixelHeight() const { return static_cast<std::int32_t>(std::lround(PixelViewport().height)); }

namespace {

struct View {
    Vector3 position;
    Quaternion rotation;
};

// A camera without a transform is treated as standing unrotated at the origin.
View ViewOf(const Camera& c) {
    auto t = c.GetTransform();
    if (!t) return {Vector3::zero, Quaternion::identity};
    return {t->Position(), t->Rotation()};
}

}  // namespace

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const View v = ViewOf(*this);
    // The transform is rebuilt with unit scale, so scaling the camera's object does not distort
    // the view. The z flip makes points ahead negative, as ProjectionMatrix expects: for an
    // unrotated camera at the origin, (0, 0, 5) becomes (0, 0, -5).
    return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Inverse(Matrix4x4::TRS(v.position, v.rotation, Vector3::one));
}

Matrix4x4 Camera::CameraToWorldMatrix() const { return Matrix4x4::Inverse(WorldToCameraMatrix()); }

// Maps the near plane to depth -1 and the far plane to 1 after division by w. Entries not assigned
// here rely on a new Matrix4x4 being zero. With near 1 and far 3 in perspective, m22 is -2 and m23
// is -3: z -1 gives -1 over w 1, and z -3 gives 3 over w 3. The two planes must differ, since both
// branches divide by their distance.
Matrix4x4 Camera::ProjectionMatrix() const {
    const float n = nearClipPlane;
    const float f = farClipPlane;
    const float aspect = Aspect();
    Matrix4x4 m;
    if (orthographic) {
        // orthographicSize is half the visible height, so a point that far above the centre lands
        // on the top edge.
        m.m00 = 1.0f / (orthographicSize * aspect);
        m.m11 = 1.0f / orthographicSize;
        m.m22 = -2.0f / (f - n);
        m.m23 = -(f + n) / (f - n);
        m.m33 = 1;
    } else {
        // fieldOfView is the full vertical angle in degrees: 90 gives a cot of 1, and an aspect of
        // 2 then halves m00.
        const float cot = 1.0f / std::tan(fieldOfView * 0.5f * kDegToRad);
        m.m00 = cot / aspect;
        m.m11 = cot;
        m.m22 = -(f + n) / (f - n);
        m.m23 = -2.0f * f * n / (f - n);
        m.m32 = -1;
    }
    return m;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const View v = ViewOf(*this);
    // Stays in the unflipped space of the transform, so z is positive ahead of the camera. It is
    // returned as a distance in world units, not as a depth value, and a negative z tells the
    // caller that the point is behind. With a 90 degree field of view and aspect 1, local (2, 0,
    // 4) gives x 0.5 and a result of (0.75, 0.5, 4).
    const Vector3 local = Quaternion::Inverse(v.rotation) * (world - v.position);
    const float aspect = Aspect();
    float x = 0;
    float y = 0;
    if (orthographic) {
        x = local.x / (orthographicSize * aspect);
        y = local.y / orthographicSize;
    } else {
        const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
        // A point on the camera plane has no projection; it is taken as just in front of it.
        const float z = std::fabs(local.z) < 1e-7f ? 1e-7f : local.z;
        x = local.x / (z * tanHalf * aspect);
        y = local.y / (z * tanHalf);
    }
    return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, local.z};
}

// Undoes WorldToViewportPoint, reading viewport.z as the distance ahead of the camera: with the
// same 90 degree view, (0.75, 0.5, 4) gives local (2, 0, 4) again. In perspective a z of 0 gives
// the camera's own position for any x and y.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const View v = ViewOf(*this);
    const float aspect = Aspect();
    const float nx = viewport.x * 2.0f - 1.0f;
    const float ny = viewport.y * 2.0f - 1.0f;
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect, ny * orthographicSize, viewport.z};
    } else {
        const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
        local = {nx * viewport.z * tanHalf * aspect, ny * viewport.z * tanHalf, viewport.z};
    }
    return v.position + v.rotation * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect r = PixelViewport();
    // Screen positions are pixels of the whole target, so the viewport's corner is subtracted
    // first: x 600 in a viewport starting at 400 and 800 wide gives 0.25. An empty viewport gives
    // 0.
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f, r.height > 0 ? (screen.y - r.y) / r.height : 0.0f,
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = PixelViewport();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // Rays start on the near plane, not at the camera. Orthographic rays all run along the
    // camera's forward direction, while in perspective a second point one unit deeper gives the
    // slope.
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(origin, ViewOf(*this).rotation * Vector3::forward);
    const Vector3 far = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return Ray(origin, far - origin);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

bool Camera::SeesBox(const Vector3& lo, const Vector3& hi) const {
    const Matrix4x4 viewProjection = ProjectionMatrix() * WorldToCameraMatrix();
    // Outside when every corner lies beyond the same clip plane.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: 5 is binary 101 and takes hi.x, lo.y and hi.z.
        const Vector3 p((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vector4 c = viewProjection * Vector4(p, 1.0f);
        // Comparing with w instead of dividing by it keeps the tests valid for corners behind the
        // camera, where w is negative in perspective.
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    // A box is rejected only when one plane has all eight corners beyond it, so true means it may
    // be in view: a box near a corner of the view volume can be outside without any single plane
    // excluding it.
    for (int n : outside)
        if (n == 8) return false;
    return true;
}

void Camera::AddCommandBuffer(CameraStage event, const std::shared_ptr<CommandBuffer>& buffer) {
    // Null is ignored, but the same buffer may be added again and then runs once per entry.
    // Removing it for that stage drops all of those entries.
    if (buffer) buffers_.emplace_back(event, buffer);
}

void Camera::RemoveCommandBuffer(CameraStage event, const std::shared_ptr<CommandBuffer>& buffer) {
    std::erase_if(buffers_, [&](const auto& b) { return b.first == event && b.second == buffer; });
}

void Camera::RemoveCommandBuffers(CameraStage event) {
    std::erase_if(buffers_, [&](const auto& b) { return b.first == event; });
}

std::vector<std::shared_ptr<CommandBuffer>> Camera::GetCommandBuffers(CameraStage event) const {
    std::vector<std::shared_ptr<CommandBuffer>> out;
    for (const auto& [e, b] : buffers_)
        if (e == event) out.push_back(b);
    return out;
}

void Camera::RunBuffers(CameraStage from, CameraStage to, const std::shared_ptr<RenderTexture>& target) {
    // Both ends are included, and stages run in the order of their numeric values.
    // GetCommandBuffers returns a separate list, so buffers added or removed while one executes do
    // not disturb the loop over that stage.
    for (auto e = static_cast<std::int32_t>(from); e <= static_cast<std::int32_t>(to); ++e)
        for (const auto& buffer : GetCommandBuffers(static_cast<CameraStage>(e))) buffer->Execute(target);
}

// Runs the image effects on the camera's object as a chain, in component order. A component
// qualifies by deriving from CameraImageEffect or by having a reflected OnCameraImage with two
// parameters.
void Camera::ApplyImageEffects(const std::shared_ptr<RenderTexture>& target) {
    auto owner = GetSceneObject();
    if (!owner) return;
    std::vector<std::shared_ptr<Component>> effects;
    for (const auto& c : owner->Components())
        if (!IsNull(c) && c->IsActiveAndEnabled() &&
            (dynamic_cast<CameraImageEffect*>(c.get()) || HasComponentMessage(*c, "OnCameraImage", 2)))
            effects.push_back(c);
    if (effects.empty()) return;
    // Effects read from a copy, because the last one may write to the very texture the scene was
    // drawn into.
    auto source = RenderTexture::GetTemporary(target->Width(), target->Height(), 24);
    source->ColorBuffer().PixelData() = target->ColorBuffer().PixelData();
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const bool last = i + 1 == effects.size();
        // With three effects, the first two write to temporaries that feed the next one, and the
        // third writes to the camera's texture, or gets null when the camera draws to the screen.
        auto destination = last ? (targetTexture && !IsNull(targetTexture) ? targetTexture : nullptr)
                                : RenderTexture::GetTemporary(target->Width(), target->Height(), 24);
        auto& effect = *effects[i];
        if (auto* native = dynamic_cast<CameraImageEffect*>(&effect)) {
            CallHook(effect, [&](Component&) { native->OnCameraImage(source, destination); });
        } else {
            const Any args[] = {Any(source), destination ? Any(destination) : Any()};
            // Only this component: the message goes to every component of the object otherwise.
            CallHook(effect, [&](Component&) {
                const MethodInfo* method = effect.Type()->FindMethod("OnCameraImage");
                for (const auto& o : method->overloads)
                    if (o.params.size() == 2) {
                        std::vector<Any> call(std::begin(args), std::end(args));
                        o.invoke(static_cast<Object*>(&effect), call);
                        break;
                    }
            });
        }
        // The input is released once its effect has run. The loop ends before the last destination
        // could become a source, as that one is no temporary and must not be released.
        RenderTexture::ReleaseTemporary(source);
        if (last) break;
        source = destination;
    }
}

void Camera::Render() {
    auto target = targetTexture && !IsNull(targetTexture) ? targetTexture : RenderTexture::ScreenTarget();
    auto& state = State();
    // The previous camera is remembered so that a render started from inside another one hands
    // Current() back to the outer camera at the end.
    Camera* previous = state.current;
    state.current = this;
    // Keeps this camera alive while command buffers and effects run code that might drop the last
    // other reference to it.
    auto keep = SharedAs<Camera>();
    const Rect pixels = PixelViewport();
    switch (clearMode) {
        case CameraClear::Background:
            // Clearing is limited to the camera's own viewport, so cameras sharing a target side
            // by side do not wipe each other's picture. DepthOnly keeps the colours already there,
            // which lets one camera draw over another.
            SceneRasterizer::ClearRect(*target, pixels, true, backgroundColor, true);
            break;
        case CameraClear::DepthOnly:
            SceneRasterizer::ClearRect(*target, pixels, false, backgroundColor, true);
            break;
        case CameraClear::Nothing:
            break;
    }
    RunBuffers(CameraStage::BeforeOpaque, CameraStage::BeforeOpaque, target);
    SceneRasterizer::DrawScene(*this, *target);
    // Covers the stages from AfterOpaque through BeforeImageEffects, so these buffers change the
    // picture that the effects then read.
    RunBuffers(CameraStage::AfterOpaque, CameraStage::BeforeImageEffects, target);
    ApplyImageEffects(target);
    RunBuffers(CameraStage::AfterImageEffects, CameraStage::AfterEverything, target);
    ++renderCount_;
    Graphics::Record({"Render", Name(), target->Name(), "", -1});
    state.current = previous;
}

}  // namespace vornel

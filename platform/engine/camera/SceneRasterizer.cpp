/*
 * Draws renderers as shaded boxes on the CPU, straight into a render texture's colour and depth
 * arrays. A Projection captures the camera's placement and lens once per draw, and a Target holds
 * the buffers and the pixel limits. DrawBox then takes each face from world space to camera space,
 * clips it to the near and far planes, projects it and hands it on as triangles, which are tested
 * and blended pixel by pixel. Clearing is a separate call, so drawing adds to whatever the target
 * holds.
 */
#include "platform/engine/camera/SceneRasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Color32.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Renderer.h"

namespace vornel {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Ambient and diffuse add up to 1, so a face turned squarely to the light shows its own colour and
// no face gets brighter than that.
constexpr float kAmbient = 0.45f;
constexpr float kDiffuse = 0.55f;

// A vertex in camera space (z forward), then in pixels with its depth (0 near, 1 far).
struct Vertex {
    Vector3 view;
    float x = 0;
    float y = 0;
    float depth = 0;
};

struct Target {
    Texture2D& color;
    std::vector<float>* depth;  // null: no depth test
    int width;
    int height;
    int x0, y0, x1, y1;  // the pixel rectangle drawn into, exclusive ends
};

// The camera's state copied for one draw. The pixel rectangle is passed in because DrawScene uses
// the camera's viewport and DrawRenderer the whole target.
struct Projection {
    Vector3 position;
    Quaternion inverseRotation;
    Quaternion rotation;
    bool orthographic;
    float nearPlane, farPlane;
    float sx, sy;  // camera-space units per viewport half at distance 1 (perspective) or absolute (orthographic)
    Rect pixels;

    Projection(const Camera& c, const Rect& target) {
        auto t = c.GetTransform();
        position = t ? t->Position() : Vector3::zero;
        rotation = t ? t->Rotation() : Quaternion::identity;
        inverseRotation = Quaternion::Inverse(rotation);
        orthographic = c.orthographic;
        nearPlane = c.nearClipPlane;
        farPlane = c.farClipPlane;
        const float aspect = c.Aspect();
        if (orthographic) {
            sx = c.orthographicSize * aspect;
            sy = c.orthographicSize;
        } else {
            // Half the view's height at distance 1. A field of view of 60 gives tan 30° = 0.577,
            // so at distance 10 the top edge lies 5.77 above the axis.
            const float tanHalf = std::tan(c.fieldOfView * 0.5f * kDegToRad);
            sx = tanHalf * aspect;
            sy = tanHalf;
        }
        pixels = target;
    }

    // Maps a camera-space point to pixels: -1..1 across the view becomes the pixel rectangle, so
    // nx = 0.5 in a rectangle 200 wide from 0 lands at x = 150. In perspective it divides by
    // view.z, so the point must have been clipped to the near plane first.
    Vertex Project(const Vector3& view) const {
        Vertex v;
        v.view = view;
        float nx = view.x / sx;
        float ny = view.y / sy;
        if (!orthographic) {
            nx /= view.z;
            ny /= view.z;
            // Depth follows 1/z because that varies linearly across the picture, which lets
            // Triangle interpolate it with plain weights. With near 1 and far 4, z = 2 gives (1 -
            // 0.5) / (1 - 0.25) = 0.67.
            v.depth = (1.0f / nearPlane - 1.0f / view.z) / (1.0f / nearPlane - 1.0f / farPlane);
        } else {
            v.depth = (view.z - nearPlane) / (farPlane - nearPlane);
        }
        v.x = pixels.x + (nx + 1.0f) * 0.5f * pixels.width;
        v.y = pixels.y + (ny + 1.0f) * 0.5f * pixels.height;
        return v;
    }
};

// Rounds the rectangle outwards to whole pixels, then clamps it to the colour buffer: x 10.4 with
// width 5.2 covers columns 10 to 15. A rectangle wholly outside ends up empty, and the loops over
// it do nothing.
Target TargetOf(RenderTexture& rt, const Rect& pixels, std::vector<float>* depth) {
    auto& color = rt.ColorBuffer();
    const int w = color.Width();
    const int h = color.Height();
    const int x0 = std::clamp(static_cast<int>(std::floor(pixels.x)), 0, w);
    const int y0 = std::clamp(static_cast<int>(std::floor(pixels.y)), 0, h);
    const int x1 = std::clamp(static_cast<int>(std::ceil(pixels.x + pixels.width)), 0, w);
    const int y1 = std::clamp(static_cast<int>(std::ceil(pixels.y + pixels.height)), 0, h);
    return Target{color, depth, w, h, x0, y0, x1, y1};
}

// Keeps the part of the polygon with camera-space z on the kept side of `plane`.
std::vector<Vector3> ClipZ(const std::vector<Vector3>& in, float plane, bool keepAbove) {
    std::vector<Vector3> out;
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3& a = in[i];
        // The modulo joins the last corner to the first, so the closing edge is clipped too.
        const Vector3& b = in[(i + 1) % n];
        const bool aIn = keepAbove ? a.z >= plane : a.z <= plane;
        const bool bIn = keepAbove ? b.z >= plane : b.z <= plane;
        if (aIn) out.push_back(a);
        if (aIn != bIn) {
            // The ends lie on different sides here, so their z values differ and the division is
            // defined. For plane 1, a.z = 3 and b.z = -1, t is 0.5.
            const float t = (plane - a.z) / (b.z - a.z);
            out.push_back(Vector3::LerpUnclamped(a, b, t));
        }
    }
    return out;
}

// Mixes by the source's alpha: red 1 at alpha 0.25 over red 0.6 gives 0.7. The stored alpha is the
// larger of the two, so a translucent box never makes an opaque pixel see-through.
void Blend(Color32& dst, const Color& src) {
    const float a = std::clamp(src.a, 0.0f, 1.0f);
    const Color under = dst.ToColor();
    dst = Color32::FromColor({src.r * a + under.r * (1 - a), src.g * a + under.g * (1 - a),
                              src.b * a + under.b * (1 - a), std::max(a, under.a)});
}

// Fills the pixels whose centres lie inside the triangle or on its edge. The signed area divides
// the weights, so its sign cancels and both windings are drawn; a triangle without area is skipped
// before that division.
void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Color& color, Target& t) {
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-12f) return;
    const int minX = std::max(t.x0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    // The rectangle's ends are exclusive but this loop's are inclusive, hence the -1.
    const int maxX = std::min(t.x1 - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int minY = std::max(t.y0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int maxY = std::min(t.y1 - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    auto& pixels = t.color.PixelData();
    for (int y = minY; y <= maxY; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = minX; x <= maxX; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            // Each weight is the share of the area opposite its corner, 1 at the corner and 0 on
            // the far edge. A negative one means the pixel centre is outside.
            const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
            const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
            const float w2 = 1.0f - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            const float depth = w0 * a.depth + w1 * b.depth + w2 * c.depth;
            if (depth < 0 || depth > 1) continue;
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x);
            if (t.depth) {
                // Equal depth is rejected, so of two surfaces at the same depth the one drawn
                // first stays.
                if (depth >= (*t.depth)[i]) continue;
                (*t.depth)[i] = depth;
            }
            Blend(pixels[i], color);
        }
    }
}

// The direction in which the light travels, not the way towards it. The fallback is fixed relative
// to the camera and turns with it: to the right, down and forward.
Vector3 LightDirection(const Projection& p) {
    for (Light* light : Light::ActiveLights())
        if (light->type == LightType::Directional)
            if (auto t = light->GetTransform()) return t->Forward();
    return p.rotation * Vector3(0.4f, -0.8f, 0.45f).normalized();
}

void DrawBox(const Projection& p, const Renderer& r, const Color& color, const Vector3& light, Target& t) {
    auto transform = r.BoundsTransform();
    if (!transform) return;
    const Bounds& local = r.LocalBounds();
    std::array<Vector3, 8> world;
    // The bits of the index choose the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z.
    // The face table below depends on this numbering.
    for (int i = 0; i < 8; ++i) {
        const Vector3 e = local.extents;
        world[static_cast<std::size_t>(i)] = transform->TransformPoint(
            local.center + Vector3((i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z));
    }
    const Vector3 middle = transform->TransformPoint(local.center);
    // Each row goes round the edge of a face, in the order -x, +x, -y, +y, -z, +z. Corners 0 and 2
    // of a row are therefore opposite, and their midpoint is the middle of the face.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& face : kFaces) {
        const Vector3& a = world[static_cast<std::size_t>(face[0])];
        const Vector3& b = world[static_cast<std::size_t>(face[1])];
        const Vector3& c = world[static_cast<std::size_t>(face[2])];
        const Vector3& d = world[static_cast<std::size_t>(face[3])];
        Vector3 normal = Vector3::Cross(b - a, d - a).normalized();
        // Turns the normal away from the box's middle, so the shading does not depend on the row's
        // winding or on a mirroring scale.
        if (Vector3::Dot(normal, (a + c) * 0.5f - middle) < 0) normal = -normal;
        // A face square to the light gets 0.45 + 0.55 = 1, one tilted by 60° gets 0.725, and one
        // turned away keeps the ambient 0.45.
        const float shade = kAmbient + kDiffuse * std::max(0.0f, -Vector3::Dot(normal, light));
        const Color lit{color.r * shade, color.g * shade, color.b * shade, color.a};
        std::vector<Vector3> polygon;
        for (int k : face) polygon.push_back(p.inverseRotation * (world[static_cast<std::size_t>(k)] - p.position));
        // Clipping has to come before projection, which divides by z. A face can vanish here or
        // gain corners, up to six.
        polygon = ClipZ(polygon, p.nearPlane, true);
        if (polygon.size() >= 3) polygon = ClipZ(polygon, p.farPlane, false);
        if (polygon.size() < 3) continue;
        std::vector<Vertex> projected;
        for (const auto& v : polygon) projected.push_back(p.Project(v));
        // The clipped face is convex, so a fan from its first corner covers it: five corners make
        // three triangles.
        for (std::size_t i = 1; i + 1 < projected.size(); ++i)
            Triangle(projected[0], projected[i], projected[i + 1], lit, t);
    }
}

}  // namespace

// Depth 1 is the far plane, so whatever is drawn next within range passes the test. Colour and
// depth share one index, so both buffers must have the same dimensions.
void SceneRasterizer::ClearRect(RenderTexture& target, const Rect& pixels, bool color, const Color& background,
                                bool depth) {
    Target t = TargetOf(target, pixels, nullptr);
    auto& colors = t.color.PixelData();
    auto& depths = target.DepthBuffer();
    const Color32 c = Color32::FromColor(background);
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = t.x0; x < t.x1; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x);
            if (color) colors[i] = c;
            if (depth && !depths.empty()) depths[i] = 1.0f;
        }
}

void SceneRasterizer::DrawScene(const Camera& camera, RenderTexture& target) {
    const Projection p(camera, camera.PixelViewport());
    std::vector<float> scratch;
    // Points at the target's own buffer, so the depths written here remain for later draws into
    // the same target.
    std::vector<float>* depth = &target.DepthBuffer();
    if (depth->empty()) {
        // Without a depth buffer of its own the picture still hides what lies behind.
        scratch.assign(static_cast<std::size_t>(target.Width()) * static_cast<std::size_t>(target.Height()), 1.0f);
        depth = &scratch;
    }
    Target t = TargetOf(target, p.pixels, depth);
    const Vector3 light = LightDirection(p);
    for (Renderer* r : Renderer::ActiveRenderers()) {
        auto owner = r->GetSceneObject();
        // The shift binds tighter than the &, so this reads the mask's bit for the layer: mask 8
        // shows layer 3 only, and -1 shows them all.
        if (!owner || !(camera.cullingMask >> owner->Layer() & 1)) continue;
        DrawBox(p, *r, r->DrawColor(), light, t);
    }
}

void SceneRasterizer::DrawRenderer(const Camera& camera, const Renderer& renderer, const Color& color,
                                   RenderTexture& target) {
    // A command buffer's target is drawn whole, with the camera's view.
    const Projection p(camera, Rect(0, 0, static_cast<float>(target.Width()), static_cast<float>(target.Height())));
    // Unlike DrawScene, this makes no substitute depth buffer: without one, the box's faces simply
    // draw over each other in table order.
    std::vector<float>* depth = &target.DepthBuffer();
    Target t = TargetOf(target, p.pixels, depth->empty() ? nullptr : depth);
    DrawBox(p, renderer, color, LightDirection(p), t);
}

}  // namespace vornel

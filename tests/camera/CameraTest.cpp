/*
 * Checks the geometry of a camera and the choice of the main camera on a screen fixed at 800 by
 * 600. Points travel from the screen to a ray, into the world and back, and are compared with each
 * other and with the camera's matrices, so nothing has to be drawn. MakeCamera puts its cameras
 * into the active scene, where the lookup test then changes their hierarchy order and their
 * enabled and active states.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/camera/CameraTypes.h"
#include "platform/engine/camera/SceneCameras.h"
#include "platform/engine/render/RenderTexture.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

class CameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterCameraTypes();
        // The expected values below rest on this size: the aspect is 4:3 and the middle of the
        // picture is (400, 300).
        Screen::SetResolution(800, 600);
    }

    static std::shared_ptr<Camera> MakeCamera(const std::string& name, const Vector3& position,
                                              const Vector3& euler = Vector3::zero,
                                              const std::string& tag = "Untagged") {
        auto o = SceneObject::Create(name);
        o->SetTag(tag);
        o->GetTransform()->SetPosition(position);
        o->GetTransform()->SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
};

// Compares each axis by absolute difference. A failure is reported at these lines and not at the
// caller's.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, ScreenPointsGoToRaysAndBack) {
    struct Case {
        const char* label;
        bool orthographic;
        Vector3 euler;
        Rect rect;
    };
    // The viewport case covers the right half of the screen and the middle half of its height: x
    // from 400 to 800 and y from 150 to 450. Of the points below, (10, 590) and (799, 1) lie
    // outside it, so the conversion must hold there too.
    const std::vector<Case> cases = {
        {"perspective", false, {0, 0, 0}, {0, 0, 1, 1}},
        {"perspective turned", false, {20, 135, 10}, {0, 0, 1, 1}},
        {"perspective in a viewport", false, {0, 30, 0}, {0.5f, 0.25f, 0.5f, 0.5f}},
        {"orthographic", true, {0, 0, 0}, {0, 0, 1, 1}},
        {"orthographic turned", true, {45, -60, 0}, {0, 0, 1, 1}},
    };
    const std::vector<Vector3> screenPoints = {{400, 300, 0}, {10, 590, 0}, {799, 1, 0}, {620, 260, 0}};
    for (const auto& c : cases) {
        auto cam = MakeCamera(c.label, {1, 2, -10}, c.euler);
        cam->orthographic = c.orthographic;
        cam->viewport = c.rect;
        for (const auto& p : screenPoints) {
            const Ray ray = cam->ScreenPointToRay(p);
            // GetPoint(25) is 25 units away from the origin only while the direction has unit
            // length.
            EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f) << c.label;
            // The ray starts on the near plane and every point of it shows at the same screen point.
            ExpectNear(cam->WorldToScreenPoint(ray.origin), {p.x, p.y, cam->nearClipPlane});
            const Vector3 far = ray.GetPoint(25);
            // The z of a screen point is its depth, which ScreenToWorldPoint needs to find the
            // same world point again.
            const Vector3 back = cam->WorldToScreenPoint(far);
            EXPECT_NEAR(back.x, p.x, 2e-3f) << c.label;
            EXPECT_NEAR(back.y, p.y, 2e-3f) << c.label;
            EXPECT_GT(back.z, cam->nearClipPlane) << c.label;
            ExpectNear(cam->ScreenToWorldPoint(back), far, 2e-3f);
        }
        // Orthographic rays are parallel, so even one near the corner points straight along the
        // camera's forward axis.
        if (c.orthographic) ExpectNear(cam->ScreenPointToRay({5, 5, 0}).direction, cam->GetTransform()->Forward());
        cam->GetSceneObject()->SetActive(false);
    }
}

TEST_F(CameraTest, TheViewMatchesTheFieldOfViewAndTheMatrices) {
    auto cam = MakeCamera("cam", {0, 0, 0});
    cam->fieldOfView = 90;
    EXPECT_FLOAT_EQ(cam->Aspect(), 800.0f / 600.0f);
    // At 10 units, a 90 degree view is 20 units high: a point 10 up lies on the top edge.
    ExpectNear(cam->WorldToViewportPoint({0, 10, 10}), {0.5f, 1.0f, 10.0f});
    ExpectNear(cam->WorldToScreenPoint({0, 0, 4}), {400, 300, 4});
    // Behind the camera the depth is negative.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -4}).z, 0);
    cam->GetTransform()->SetPosition({3, -1, 2});
    cam->GetTransform()->SetEulerAngles({10, 40, 0});
    const Vector3 world(4, 2, 12);
    // For a perspective camera clip.w is the depth in front of it. Dividing by it gives -1 to 1
    // across the view, and (x + 1) / 2 turns that into the 0 to 1 of the viewport: -1 becomes 0, 0
    // becomes 0.5.
    const Vector4 clip = cam->ProjectionMatrix() * (cam->WorldToCameraMatrix() * Vector4(world, 1));
    const Vector3 viewport = cam->WorldToViewportPoint(world);
    EXPECT_NEAR((clip.x / clip.w + 1) / 2, viewport.x, 1e-4f);
    EXPECT_NEAR((clip.y / clip.w + 1) / 2, viewport.y, 1e-4f);
    EXPECT_NEAR(clip.w, viewport.z, 1e-4f);
    ExpectNear(cam->CameraToWorldMatrix().MultiplyPoint(cam->WorldToCameraMatrix().MultiplyPoint(world)), world);
    // A target texture sets the picture size.
    cam->targetTexture = std::make_shared<RenderTexture>(100, 50, 0);
    EXPECT_EQ(cam->PixelWidth(), 100);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    // A set aspect wins over the 100 / 50 = 2 of the target texture until it is reset.
    cam->SetAspect(1);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1.0f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
}

TEST_F(CameraTest, TheMainCameraIsTheFirstActiveEnabledTaggedOne) {
    EXPECT_EQ(Camera::Main(), nullptr);
    auto plain = MakeCamera("plain", Vector3::zero);
    // An active, enabled camera without the MainCamera tag does not count.
    EXPECT_EQ(Camera::Main(), nullptr);
    auto second = MakeCamera("second", Vector3::zero, Vector3::zero, "MainCamera");
    auto first = MakeCamera("first", Vector3::zero, Vector3::zero, "MainCamera");
    // Hierarchy order, not the order the cameras were enabled in.
    first->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(Camera::Main(), first);
    // Disabling the component and deactivating its object each take a camera out of the choice.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    second->GetSceneObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), first);
    // The two are plain and first, since second sits on an inactive object. Although it was
    // enabled last, first leads the list because of its place in the hierarchy.
    EXPECT_EQ(Camera::AllCamerasCount(), 2);
    EXPECT_EQ(Camera::AllCameras().front(), first);
    // The scene lookups see inactive cameras too.
    EXPECT_EQ(SceneCameras::MainCamerasOf(engine->Scenes().GetActiveScene()).size(), 2u);
    SceneObject::Create("root");
    // The objects plain, second, first and root all stand at the top of the scene, yet the count
    // is one: RootsOf does not return every top-level object.
    EXPECT_EQ(SceneCameras::RootsOf(engine->Scenes().GetActiveScene()).size(), 1u);
}

}  // namespace
}  // namespace vornel::test

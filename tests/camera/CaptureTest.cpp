/*
 * Renders small scenes and reads pixels back to check culling, depth, lighting, image effects,
 * command buffers and visibility messages. The fixture supplies one main camera with a black
 * background on a 64 by 48 screen, and the tests place boxes along its z axis, so pixel (32, 24)
 * looks at the box and (0, 0) at the background. Pictures come either from CameraCapture or from
 * Camera::Render into a target texture. Visibility messages are checked after whole engine steps
 * instead, as they follow from the cameras of a frame.
 */
#include <gmock/gmock.h>

#include "platform/core/TypeBuilder.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/camera/CameraCapture.h"
#include "platform/engine/camera/CameraImageEffect.h"
#include "platform/engine/camera/CameraTypes.h"
#include "platform/engine/camera/VisibilityListener.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderTexture.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

using ::testing::ElementsAre;

// Inverts the picture's red channel, journalling what it was given.
class InvertRed : public Component, public CameraImageEffect {
public:
    // Changes the source's pixels in place and then draws it to the destination, so the source
    // does not keep the picture it was given.
    void OnCameraImage(const std::shared_ptr<RenderTexture>& source,
                       const std::shared_ptr<RenderTexture>& destination) override {
        calls.push_back({source, destination});
        auto target = destination ? destination : RenderTexture::ScreenTarget();
        auto& pixels = source->ColorBuffer().PixelData();
        // A red of 0 becomes 255 and 200 becomes 55; applied twice, the old value returns. The
        // subtraction is done in int, hence the cast.
        for (auto& p : pixels) p.r = static_cast<std::uint8_t>(255 - p.r);
        Graphics::Draw(source, destination);
        (void)target;
    }
    // One pair of source and destination for each call, in call order. The shared pointers keep
    // the textures alive, so tests can compare their identity after rendering.
    std::vector<std::pair<std::shared_ptr<RenderTexture>, std::shared_ptr<RenderTexture>>> calls;
};

// Told about visibility through reflected methods only.
class SeenByScript : public Component {
public:
    // The two methods below override nothing, so the engine can reach them only by name through
    // this type, which the fixture's SetUp registers.
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<SeenByScript>(); }
    void OnBecameVisible() { journal.push_back("visible"); }
    void OnBecameInvisible() { journal.push_back("invisible"); }
    std::vector<std::string> journal;
};

// Hears the same messages through the VisibilityListener interface, with no reflected type of its
// own, so one test covers both routes.
class SeenNatively : public Component, public VisibilityListener {
public:
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
    int visible = 0;
    int invisible = 0;
};

class CaptureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterCameraTypes();
        // The registry outlives a single test, so the type is registered by the first test that
        // runs and found by those after it.
        if (!TypeRegistry::Instance().Find<SeenByScript>())
            TypeBuilder<SeenByScript>("TestSeenByScript")
                .Base<Component>()
                .Method("OnBecameVisible", &SeenByScript::OnBecameVisible)
                .Method("OnBecameInvisible", &SeenByScript::OnBecameInvisible);
        Screen::SetResolution(64, 48);
        auto o = SceneObject::Create("Main Camera");
        o->SetTag("MainCamera");
        camera = o->AddComponent<Camera>();
        camera->clearMode = CameraClear::Background;
        camera->backgroundColor = Color::black;
    }

    // Builds a renderer whose look comes from the material's _Color alone. The scene holds the
    // object, and tests reach it again through the renderer or by name.
    std::shared_ptr<MeshRenderer> Box(const Vector3& position, const Color& color, const std::string& name = "box") {
        auto o = SceneObject::Create(name);
        o->GetTransform()->SetPosition(position);
        auto r = o->AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>(nullptr);
        m->SetColor("_Color", color);
        r->SetSharedMaterial(m);
        return r;
    }

    std::shared_ptr<Camera> camera;
};

// Alpha is left out, so a pixel counts as black whatever its opacity.
bool Black(const Color32& c) { return c.r == 0 && c.g == 0 && c.b == 0; }

TEST_F(CaptureTest, AColouredBoxInViewShowsInItsColour) {
    Box({0, 0, 5}, Color::red);
    // Without a size the capture takes that of the screen, 64 by 48.
    auto picture = CameraCapture::CaptureCamera(*camera);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 64);
    EXPECT_EQ(picture->Format(), TextureFormat::RGB24);
    const Color32 middle = picture->GetPixel32(32, 24);
    // Shading may darken the face, so red is only asked to be clearly present, while green and
    // blue stay exactly 0.
    EXPECT_GT(middle.r, 100);
    EXPECT_EQ(middle.g, 0);
    EXPECT_EQ(middle.b, 0);
    EXPECT_TRUE(Black(picture->GetPixel32(0, 0)));  // the background around it
    EXPECT_FALSE(picture->Png().empty());           // applied: the picture can be written
    EXPECT_EQ(camera->targetTexture, nullptr);      // the camera's target is back
}

TEST_F(CaptureTest, WhatTheCameraDoesNotSeeStaysBackground) {
    struct Case {
        const char* label;
        Vector3 position;
        int layer;
    };
    // Each box is hidden for one reason only. The box at the side, 40 across at depth 5, lies
    // about 83 degrees off the axis; the last one stands in plain view and is hidden by its layer
    // alone.
    const std::vector<Case> cases = {
        {"behind the camera", {0, 0, -5}, 0},
        {"beyond the far plane", {0, 0, 2000}, 0},
        {"off to the side", {40, 0, 5}, 0},
        {"on a layer the camera leaves out", {0, 0, 5}, 9},
    };
    // Clears bit 9 and leaves the other layers on, so the three boxes on layer 0 can be hidden
    // only by where they stand.
    camera->cullingMask = ~(1 << 9);
    for (const auto& c : cases) {
        auto box = Box(c.position, Color::white, c.label);
        box->GetSceneObject()->SetLayer(c.layer);
        auto picture = CameraCapture::CaptureCamera(*camera, 32, 24);
        for (const auto& p : picture->GetPixels32()) {
            if (!Black(p)) {
                ADD_FAILURE() << c.label << ": drawn";
                // One failure for a case is enough; without the break a filled picture could
                // report 32 * 24 = 768 of them.
                break;
            }
        }
        // Gone at once, so this box cannot show up in the picture of the next case.
        SceneObject::DestroyImmediate(box->GetSceneObject());
    }
}

TEST_F(CaptureTest, NearerBoxesHideFartherOnesAndCutsAtTheNearPlaneStillDraw) {
    Box({0, 0, 10}, Color::blue, "far");
    Box({0, 0, 4}, Color::green, "near");
    auto picture = CameraCapture::CaptureCamera(*camera);
    EXPECT_GT(picture->GetPixel32(32, 24).g, 100);
    EXPECT_EQ(picture->GetPixel32(32, 24).b, 0);
    // A box the camera stands in front of and inside shows its far faces.
    SceneObject::Find("near")->GetTransform()->SetPosition({0, 0, 0.5f});
    SceneObject::Find("near")->GetTransform()->SetLocalScale({3, 3, 3});
    picture = CameraCapture::CaptureCamera(*camera);
    EXPECT_GT(picture->GetPixel32(32, 24).g, 100);
}

TEST_F(CaptureTest, ADirectionalLightShadesTheFacesItFaces) {
    auto box = Box({0, 0, 5}, Color::white);
    auto lightObject = SceneObject::Create("sun");
    lightObject->AddComponent<Light>()->type = LightType::Directional;
    lightObject->GetTransform()->SetForward({0, 0, -1});  // towards the camera: on the back face only
    // Both pictures show the same box from the same place; only the light turns between them, so
    // the difference in red is due to the light.
    const int unlit = CameraCapture::CaptureCamera(*camera)->GetPixel32(32, 24).r;
    lightObject->GetTransform()->SetForward({0, 0, 1});  // from behind the camera onto the face it sees
    const int lit = CameraCapture::CaptureCamera(*camera)->GetPixel32(32, 24).r;
    EXPECT_LT(unlit, lit);
    // A white face turned straight at the light comes out almost at the full 255.
    EXPECT_GE(lit, 250);
}

TEST_F(CaptureTest, ImageEffectsRunInOrderAndTheLastWritesTheTarget) {
    Box({0, 0, 5}, Color::red);
    // Two effects of the same type on one object: they run in the order in which they were added.
    auto first = camera->GetSceneObject()->AddComponent<InvertRed>();
    auto second = camera->GetSceneObject()->AddComponent<InvertRed>();
    auto target = std::make_shared<RenderTexture>(64, 48, 24);
    camera->targetTexture = target;
    camera->Render();
    ASSERT_EQ(first->calls.size(), 1u);
    ASSERT_EQ(second->calls.size(), 1u);
    EXPECT_EQ(first->calls[0].second, second->calls[0].first);  // the first writes what the second reads
    EXPECT_EQ(second->calls[0].second, target);
    // Two inversions: the picture is as drawn.
    EXPECT_GT(target->ColorBuffer().GetPixel32(32, 24).r, 100);
    EXPECT_EQ(target->ColorBuffer().GetPixel32(0, 0).r, 0);
    // With the second effect off, the first is also the last and writes the target itself. The
    // black corner then goes from 0 to 255 and is not turned back.
    second->SetEnabled(false);
    camera->Render();
    EXPECT_EQ(target->ColorBuffer().GetPixel32(0, 0).r, 255);  // one inversion
}

TEST_F(CaptureTest, CommandBuffersDrawRenderersIntoTheirTargets) {
    auto box = Box({0, 0, 5}, Color::yellow);
    // Half the screen's size in each direction, so the box in the middle of the view is expected
    // at (16, 12) and not at (32, 24).
    auto silhouettes = std::make_shared<RenderTexture>(32, 24, 0);
    silhouettes->SetName("silhouettes");
    auto buffer = std::make_shared<CommandBuffer>();
    buffer->name = "RoleBloomBuffer";
    // The commands are only recorded here and run in this order during Render. The target has to
    // come first, as the clear and the draw apply to the target set before them.
    buffer->SetRenderTarget(silhouettes);
    buffer->ClearRenderTarget(true, true, Color::black);
    auto outline = std::make_shared<Material>(nullptr);
    buffer->DrawRenderer(box, outline);
    camera->AddCommandBuffer(CameraStage::AfterImageEffects, buffer);
    // The log is shared by all drawing, so earlier entries are dropped before the one render under
    // test.
    Graphics::ClearCommandLog();
    camera->Render();
    EXPECT_EQ(buffer->ExecuteCount(), 1);
    EXPECT_FALSE(Black(silhouettes->ColorBuffer().GetPixel32(16, 12)));  // the whole target holds the view
    EXPECT_TRUE(Black(silhouettes->ColorBuffer().GetPixel32(0, 0)));
    std::vector<std::string> kinds;
    for (const auto& c : Graphics::CommandLog()) kinds.push_back(c.kind);
    // Setting the target leaves no entry of its own, and the camera's Render entry comes after
    // those of the buffer it ran.
    EXPECT_THAT(kinds, ElementsAre("ClearRenderTarget", "DrawRenderer", "Render"));
    camera->RemoveCommandBuffer(CameraStage::AfterImageEffects, buffer);
    EXPECT_EQ(camera->CommandBufferCount(), 0);
}

TEST_F(CaptureTest, RenderersHearWhenCamerasStartAndStopSeeingThem) {
    auto box = Box({0, 0, 5}, Color::white);
    auto script = box->GetSceneObject()->AddComponent<SeenByScript>();
    auto native = box->GetSceneObject()->AddComponent<SeenNatively>();
    engine->Step(0.02f);
    EXPECT_TRUE(box->IsVisible());
    engine->Step(0.02f);  // told once, not every frame
    box->GetTransform()->SetPosition({0, 0, -5});
    engine->Step(0.02f);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_THAT(script->journal, ElementsAre("visible", "invisible"));
    // The listener was told as often as the script: once for coming into view and once for
    // leaving, over three steps.
    EXPECT_EQ(native->visible, 1);
    EXPECT_EQ(native->invisible, 1);
    // With no camera nothing is visible.
    box->GetTransform()->SetPosition({0, 0, 5});
    // The box is back where the camera would see it, so only the disabled camera can keep it
    // invisible.
    camera->SetEnabled(false);
    engine->Step(0.02f);
    EXPECT_FALSE(box->IsVisible());
}

}  // namespace
}  // namespace vornel::test

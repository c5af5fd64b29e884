/*
 * Fades and recolours an Image through ImageTweens and checks its colour after whole engine steps.
 * The fixture starts an engine holding one image of known colour, and Frames drives it in steps of
 * 0.1 s, so a one-second tween takes about ten of them. The fade is started both from C++ and as a
 * method inside a Lua script; the last test sets the colour from an object template, with no
 * tween.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabind/LuaState.h"
#include "platform/tween/ImageTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenTypes.h"

namespace vornel::tween::test {
namespace {

class ImageFade : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTweenTypes();
        engine = std::make_unique<Engine>();
        ASSERT_TRUE(engine->Start());
        image = SceneObject::Create("logo")->AddComponent<Image>();
        // The three colour channels differ, so a fade that touched or swapped one would show.
        // Alpha starts at 0, which makes it equal to the elapsed fraction of a linear fade to 1.
        image->color = Color(0.25f, 0.5f, 0.75f, 0.0f);
    }
    void TearDown() override {
        // Tweens go first: the completion callback of the Lua test belongs to the Lua state
        // released next.
        TweenManager::Instance().KillAll();
        lua.reset();
        engine.reset();
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }

    std::unique_ptr<Engine> engine;
    std::shared_ptr<Image> image;
    std::unique_ptr<lua::LuaState> lua;
};

TEST_F(ImageFade, FadeToMovesOnlyTheAlphaAndLandsOnTheEnd) {
    bool done = false;
    ImageTweens::FadeTo(image, 1.0f, 1.0f)->WithEase(Ease::Linear).WhenCompleted([&done] { done = true; });
    Frames(5);
    // Five steps are 0.5 s of a one-second fade: 0 + (1 - 0) * 0.5 = 0.5.
    EXPECT_NEAR(image->color.a, 0.5f, 1e-5f);
    EXPECT_FALSE(done);
    Frames(5);
    EXPECT_TRUE(done);
    EXPECT_EQ(image->color, Color(0.25f, 0.5f, 0.75f, 1.0f));
}

TEST_F(ImageFade, ColorToMovesEveryChannel) {
    ImageTweens::ColorTo(image, Color(1, 1, 1, 1), 1.0f)->WithEase(Ease::Linear);
    // One step beyond the ten that fill the second, so rounding in the summed steps cannot leave
    // the tween just short of its end.
    Frames(11);
    EXPECT_EQ(image->color, Color::white);
}

TEST_F(ImageFade, ATweenDiesSilentlyWithItsImageAndAMissingImageGivesADeadTween) {
    bool called = false;
    auto fade = ImageTweens::FadeTo(image, 1.0f, 1.0f);
    // Both callbacks set the same flag, so a false flag at the end proves that neither of them
    // ran.
    fade->WhenCompleted([&called] { called = true; }).WhenKilled([&called] { called = true; });
    Frames(3);
    SceneObject::DestroyImmediate(image->GetSceneObject());
    Frames(10);
    EXPECT_FALSE(fade->IsActive());
    EXPECT_FALSE(called);
    EXPECT_FALSE(ImageTweens::FadeTo(nullptr, 1.0f, 1.0f)->IsActive());
}

TEST_F(ImageFade, LuaFadesAnImageAsItsMethod) {
    lua = std::make_unique<lua::LuaState>();
    lua->ExposeTypes();
    lua->Globals().RawSet("logo", Any(image));
    lua->DoString("fading = true logo:FadeTo(0.5, 0.5):WithEase(Ease.Linear):WhenCompleted(function() fading = false end)",
                  "test");
    // The fade lasts five steps; the sixth is slack for rounding.
    Frames(6);
    EXPECT_FALSE(lua->Globals().RawGet("fading").AsBool());
    EXPECT_NEAR(image->color.a, 0.5f, 1e-5f);
    EXPECT_EQ(lua->DoString("return logo.color.b", "test")[0].AsFloat(), 0.75);
}

// Templates name the image and its members as scripts do.
TEST_F(ImageFade, ATemplateSetsTheImageColour) {
    auto tpl = ObjectTemplate::Parse(R"({"name": "splash", "children": [{"name": "Logo", "active": false,
        "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0]}}]}]})",
                                     "test.tpl");
    auto made = tpl->Instantiate();
    // The Logo child is inactive in the template, so the lookup is told to include inactive
    // objects.
    auto logo = made->GetComponentInChildren<Image>(true);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->color, Color(1, 1, 1, 0));
    EXPECT_FALSE(logo->texture);
}

}  // namespace
}  // namespace vornel::tween::test

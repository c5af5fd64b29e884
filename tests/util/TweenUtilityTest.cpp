/*
 * Steps tweens by hand and checks what TweenUtility makes of them: values, moves, jumps and the
 * dissolve fade of a model's materials. No time passes except through Frames, which advances 0.1 s
 * per frame unless told otherwise, so ten frames make one second and the expected values can be
 * worked out exactly. FadeAwayTest adds a model with mesh renderers, while the last test covers
 * skeletal components, where the mask interaction picks the materials.
 */
#include <gmock/gmock.h>

#include "platform/engine/Texture2D.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/SkeletalAnimation.h"
#include "platform/engine/animation/SkeletonAnimator.h"
#include "platform/engine/render/MeshRenderer.h"
#include "src/util/TweenUtility.h"
#include "tests/util/UtilFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::Each;
using ::testing::FloatEq;
using ::testing::IsEmpty;
using ::testing::SizeIs;

using TweenUtilityTest = UtilTest;

TEST_F(TweenUtilityTest, FloatValueFromTwoToTwoReportsTwoEveryStepAndCompletesOnce) {
    std::vector<float> seen;
    int completed = 0;
    auto t = TweenUtility::TweenFloatValue(
        2, [&](float v) { seen.push_back(v); }, 2, 1, [&] { ++completed; });
    // SetUp makes OutQuad the default, so Linear here shows that float tweens choose their own
    // ease.
    EXPECT_EQ(t->GetEase(), tween::Ease::Linear);
    // Nine frames reach 0.9 s of the 1 s duration. The tenth completes it, and the two after that
    // must neither report a value nor complete again, hence exactly 10 entries.
    Frames(9);
    EXPECT_EQ(completed, 0);
    Frames(3);
    EXPECT_EQ(completed, 1);
    ASSERT_THAT(seen, SizeIs(10));
    EXPECT_THAT(seen, Each(FloatEq(2)));
}

TEST_F(TweenUtilityTest, FloatValueRisesLinearly) {
    std::vector<float> seen;
    TweenUtility::TweenFloatValue(0, [&](float v) { seen.push_back(v); }, 10, 1, {});
    Frames(5);
    ASSERT_THAT(seen, SizeIs(5));
    // A tenth of the way from 0 to 10 is 1 per frame, so entry 0 holds 1 and entry 4 holds 5. The
    // start value itself is not reported.
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], static_cast<float>(i + 1), 1e-4);
}

TEST_F(TweenUtilityTest, IntAndVector3ValuesUseTheDefaultEaseAndSkipMissingCallbacks) {
    // Set before the tweens are created, and different from the fixture's OutQuad, so a match
    // proves that the default was used.
    tween::Tween::SetDefaultEase(tween::Ease::InQuad);
    std::vector<std::int32_t> ints;
    auto i = TweenUtility::TweenIntValue(0, [&](std::int32_t v) { ints.push_back(v); }, 100, 1, {});
    // The empty function stands for a missing callback; the tween still has to run and keep its
    // value.
    auto v = TweenUtility::TweenVector3Value(Vector3::zero, {}, Vector3(4, 0, 0), 1, {});
    EXPECT_EQ(i->GetEase(), tween::Ease::InQuad);
    EXPECT_EQ(v->GetEase(), tween::Ease::InQuad);
    Frames(5);
    EXPECT_EQ(ints.back(), 25);  // 100 * 0.5^2
    // InQuad halfway gives 0.5^2 = 0.25, and 4 * 0.25 = 1.
    EXPECT_NEAR(v->Value().x, 1.0f, 1e-4);
    Frames(6);
    EXPECT_EQ(ints.back(), 100);
    EXPECT_FALSE(v->IsActive());
}

TEST_F(TweenUtilityTest, SetUpdateMakesATweenIgnoreTheTimeScale) {
    // With scale 0 a normal tween stands still, while one that ignores the scale goes on at 0.1 s
    // per frame.
    Time::SetTimeScale(0);
    float scaled = -1, independent = -1;
    TweenUtility::TweenFloatValue(0, [&](float x) { scaled = x; }, 1, 1, {});
    auto t = TweenUtility::TweenFloatValue(0, [&](float x) { independent = x; }, 1, 1, {});
    EXPECT_EQ(TweenUtility::SetUpdate(t, true), t);
    Frames(5);
    Time::SetTimeScale(1);
    EXPECT_NEAR(independent, 0.5f, 1e-4);
    // Accepts -1, when the callback was never called, as well as 0, when it reported the start
    // value.
    EXPECT_LE(scaled, 0.0f);
    EXPECT_EQ(TweenUtility::SetUpdate(nullptr, true), nullptr);
}

TEST_F(TweenUtilityTest, MoveTenUnitsAtSpeedFiveCompletesAfterTwoSeconds) {
    auto mover = SceneObject::Create("mover")->GetTransform();
    int updates = 0, completed = 0;
    std::shared_ptr<tween::Tween> handle;
    auto t = TweenUtility::TweenMove(
        mover,
        [&](std::shared_ptr<tween::Tween> self) {
            // The update callback is handed the running tween, which is kept to compare it with
            // the returned one.
            handle = std::move(self);
            ++updates;
        },
        Vector3(10, 0, 0), 5, [&] { ++completed; });
    // The argument 5 is a speed, not a duration: 10 units / 5 = 2 s, or 20 frames. After 19 frames
    // the mover is at 1.9 * 5 = 9.5.
    Frames(19);
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(mover->Position().x, 9.5f, 1e-4);  // linear
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(handle, t);
    EXPECT_EQ(updates, 20);
    EXPECT_NEAR(mover->Position().x, 10.0f, 1e-4);
}

TEST_F(TweenUtilityTest, ChangeTweenMoveRestartsFromWhereTheTransformIs) {
    auto mover = SceneObject::Create("mover")->GetTransform();
    auto t = TweenUtility::TweenMove(mover, {}, Vector3(10, 0, 0), 5, {});
    Frames(10);  // at x = 5
    // From (5, 0, 0) the new target is 10 units away along z, so speed 10 takes 1 s. Measured from
    // the old start at the origin, the distance and the halfway point would be different. The same
    // tween is reused, so handles already held stay valid.
    EXPECT_EQ(TweenUtility::ChangeTweenMove(t, Vector3(5, 0, 10), 10), t);
    Frames(5);  // speed 10: half of the 10 units
    EXPECT_NEAR(mover->Position().x, 5.0f, 1e-4);
    EXPECT_NEAR(mover->Position().z, 5.0f, 1e-4);
    Frames(5);
    EXPECT_NEAR(mover->Position().z, 10.0f, 1e-4);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenUtilityTest, JumpWithAndWithoutCallbackEndsOnItsPoint) {
    auto a = SceneObject::Create("a")->GetTransform();
    auto b = SceneObject::Create("b")->GetTransform();
    int completed = 0;
    TweenUtility::TweenJump(a, Vector3(0, 0, 4), 2, 2, 1, {});
    TweenUtility::TweenJump(b, Vector3(4, 0, 0), 1, 1, 1, [&] { ++completed; });
    // Two frames more than the one second needed, to show that the end point is kept and the
    // callback does not run twice.
    Frames(12);
    EXPECT_NEAR(a->Position().z, 4.0f, 1e-4);
    EXPECT_NEAR(a->Position().y, 0.0f, 1e-4);
    EXPECT_NEAR(b->Position().x, 4.0f, 1e-4);
    EXPECT_EQ(completed, 1);
    // An empty completion callback must not leave an error in the log.
    EXPECT_THAT(log, IsEmpty());
}

// A model of two renderers (one on an inactive child, which a fade leaves alone) with dissolving and plain
// materials.
class FadeAwayTest : public UtilTest {
protected:
    void SetUp() override {
        // The base comes first because it starts the engine and sets up the log before scene
        // objects are made.
        UtilTest::SetUp();
        model = SceneObject::Create("model");
        auto body = SceneObject::Create("body", model->GetTransform());
        // Slot 0 has all three properties and slot 1 only the edge colour, so a fade can tint both
        // but dissolve just one.
        body->AddComponent<MeshRenderer>()->SetSharedMaterials(
            {MaterialWith("dissolve", {"_DissolveAmount"}, {"_EdgeColor"}, {"_DissolveTexture"}),
             MaterialWith("edge only", {}, {"_EdgeColor"})});
        auto hidden = SceneObject::Create("hidden", model->GetTransform());
        hidden->AddComponent<MeshRenderer>()->SetSharedMaterial(MaterialWith("hidden", {"_DissolveAmount"}));
        hidden->SetActive(false);
        renderer = body->GetComponent<MeshRenderer>();
    }
    // Fetches the list anew on each call, so it stays right after a test replaces the materials.
    // The index is not checked and must be below the number of slots.
    std::shared_ptr<Material> Slot(int i) { return renderer->GetMaterials()[static_cast<std::size_t>(i)]; }

    std::shared_ptr<SceneObject> model;
    std::shared_ptr<MeshRenderer> renderer;
};

TEST_F(FadeAwayTest, DissolvesEachMaterialThatHasTheAmountAndTintsTheEdge) {
    auto texture = std::make_shared<Texture2D>(2, 2);
    auto tweens = TweenUtility::FadeAway(model, 1, Color32(255, 0, 0, 128), texture);
    // One tween for slot 0: slot 1 lacks the amount and the hidden child is skipped, though its
    // material has it.
    ASSERT_THAT(tweens, SizeIs(1));
    EXPECT_EQ(Slot(0)->GetTexture("_DissolveTexture"), texture);
    for (int i : {0, 1}) {
        const Color edge = Slot(i)->GetColor("_EdgeColor");
        EXPECT_FLOAT_EQ(edge.r, 1);
        EXPECT_NEAR(edge.a, 128.0f / 255.0f, 1e-6);
    }
    Frames(5);
    // Half after half the time means the fade is linear; the default OutQuad would already be at
    // 0.75.
    EXPECT_NEAR(Slot(0)->GetFloat("_DissolveAmount"), 0.5f, 1e-4);
    Frames(6);
    EXPECT_FLOAT_EQ(Slot(0)->GetFloat("_DissolveAmount"), 1);
    EXPECT_FALSE(tweens[0]->IsActive());

    TweenUtility::ResetFadeAway(model);
    EXPECT_FLOAT_EQ(Slot(0)->GetFloat("_DissolveAmount"), 0);
}

TEST_F(FadeAwayTest, WithoutDissolveAmountNoTweenStartsButTheEdgeIsSet) {
    renderer->SetSharedMaterials({MaterialWith("plain", {}, {"_EdgeColor"}, {"_DissolveTexture"})});
    auto tweens = TweenUtility::FadeAway(model, 1, Color32(0, 255, 0, 255), nullptr);
    EXPECT_THAT(tweens, IsEmpty());
    EXPECT_FLOAT_EQ(Slot(0)->GetColor("_EdgeColor").g, 1);
    // Asks the manager too, since an empty result alone would not rule out a tween that was
    // started but not returned.
    EXPECT_EQ(tween::TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(FadeAwayTest, WithoutTextureTheDissolveTextureStaysAsItWas) {
    auto before = std::make_shared<Texture2D>(1, 1);
    // A texture other than null is put in first, so that overwriting it with the null argument
    // would be noticed.
    Slot(0)->SetTexture("_DissolveTexture", before);
    TweenUtility::FadeAway(model, 1, Color32(0, 0, 0, 255), nullptr);
    EXPECT_EQ(Slot(0)->GetTexture("_DissolveTexture"), before);
}

TEST_F(FadeAwayTest, ADestroyedMaterialEndsItsTweenQuietly) {
    auto tweens = TweenUtility::FadeAway(model, 1, Color32(0, 0, 0, 255), nullptr);
    ASSERT_THAT(tweens, SizeIs(1));
    // Lets the tween get under way, so the material disappears in the middle of the fade and the
    // following frames have to cope with it.
    Frames(2);
    Slot(0)->Destroy();
    Frames(2);
    EXPECT_FALSE(tweens[0]->IsActive());
    EXPECT_THAT(log, IsEmpty());
}

// The skeletal branch: the material set of the mask interaction, for the animation component (fade) and the
// animator component (reset).
TEST_F(UtilTest, SkeletalModelsFadeTheMaterialSetOfTheirMaskInteraction) {
    struct Case {
        SkeletonMaskInteraction interaction;
        const char* expected;  // the set whose material dissolves; empty: none
    };
    // The last case uses a value outside the three named ones and expects no materials at all, not
    // a fallback to one of the sets.
    const Case cases[] = {{SkeletonMaskInteraction::MaskDisabled, "disabled"},
                          {SkeletonMaskInteraction::InsideMask, "inside"},
                          {SkeletonMaskInteraction::OutsideMask, "outside"},
                          {static_cast<SkeletonMaskInteraction>(7), ""}};
    for (const auto& c : cases) {
        auto object = SceneObject::Create("skeletal");
        // The renderer's material could dissolve as well. Its distinct name would give it away if
        // the fade took it instead of the skeleton's set.
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(MaterialWith("renderer", {"_DissolveAmount"}));
        auto skeleton = object->AddComponent<SkeletalAnimation>();
        skeleton->maskDisabledMaterials = {MaterialWith("disabled", {"_DissolveAmount"})};
        skeleton->insideMaskMaterials = {MaterialWith("inside", {"_DissolveAmount"})};
        skeleton->outsideMaskMaterials = {MaterialWith("outside", {"_DissolveAmount"})};
        skeleton->maskInteraction = c.interaction;
        // The flag selects the purpose: false asks for the materials to fade, true for those to
        // reset, and the two look for different components.
        auto chosen = TweenUtility::Materials(object, false);
        if (*c.expected == 0) {
            EXPECT_THAT(chosen, IsEmpty());
            EXPECT_THAT(TweenUtility::FadeAway(object, 1, Color32(), nullptr), IsEmpty());
        } else {
            ASSERT_THAT(chosen, SizeIs(1));
            EXPECT_EQ(chosen[0]->Name(), c.expected);
            EXPECT_THAT(TweenUtility::FadeAway(object, 1, Color32(), nullptr), SizeIs(1));
        }
        // The animation component does not make the reset take the skeletal branch: the renderer's is reset.
        EXPECT_THAT(TweenUtility::Materials(object, true).at(0)->Name(), ::testing::StartsWith("renderer"));
        SceneObject::DestroyImmediate(object);
    }

    auto animated = SceneObject::Create("animated");
    auto animator = animated->AddComponent<SkeletonAnimator>();
    animator->insideMaskMaterials = {MaterialWith("inside", {"_DissolveAmount"})};
    animator->maskInteraction = SkeletonMaskInteraction::InsideMask;
    // MaterialWith starts the amount at 0, so it must be moved away from 0 for the reset to have a
    // visible effect.
    animator->insideMaskMaterials[0]->SetFloat("_DissolveAmount", 0.7f);
    TweenUtility::ResetFadeAway(animated);
    EXPECT_FLOAT_EQ(animator->insideMaskMaterials[0]->GetFloat("_DissolveAmount"), 0);
}

}  // namespace
}  // namespace vornel::game::test

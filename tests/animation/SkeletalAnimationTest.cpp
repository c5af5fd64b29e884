/*
 * Checks a skeletal animation component built from a template: how its tracks advance and queue,
 * how bad requests are refused, which mask materials it reports and what a rebuild resets. The
 * fixture writes the skeleton, two materials and the template, then instantiates the object, so
 * "idle" is already on track 0 when a test begins.
 */
#include <gmock/gmock.h>

#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/animation/AnimationTypes.h"
#include "platform/engine/animation/SkeletalAnimation.h"
#include "platform/engine/animation/SkeletonAnimator.h"
#include "platform/engine/render/Material.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

class SkeletalAnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAnimationTypes();
        WriteContent("Skeletal2D/Cat/Cat.skeleton", R"({"name": "cat", "animations": {"idle": 1.5, "jump": 0.5}})");
        WriteContent("Skeletal2D/Cat/Plain.mat", R"({"name": "plain"})");
        WriteContent("Skeletal2D/Cat/Inside.mat", R"({"name": "inside", "properties": {"_DissolveAmount": 0}})");
        // The inside set lists two materials and the disabled set one, with Plain.mat in both. No
        // outside set is given, which the mask test relies on.
        WriteContent("Skeletal2D/Cat/Cat.tpl", R"({"components": [{"type": "SkeletalAnimation", "fields": {
            "skeletonData": {"asset": "Cat.skeleton"}, "loop": true, "animationName": "idle",
            "maskInteraction": "InsideMask",
            "maskDisabledMaterials": [{"asset": "Plain.mat"}],
            "insideMaskMaterials": [{"asset": "Inside.mat"}, {"asset": "Plain.mat"}]}}]})");
        cat = ObjectTemplate::Load("Skeletal2D/Cat/Cat.tpl")->Instantiate()->GetComponent<SkeletalAnimation>();
    }

    std::shared_ptr<SkeletalAnimation> cat;
};

TEST_F(SkeletalAnimationTest, TheStartAnimationPlaysAndAdvancesWithTheTimeScale) {
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->skeletonDataName, "cat");
    auto idle = cat->State()->GetCurrent(0);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->animationName, "idle");
    EXPECT_FLOAT_EQ(idle->duration, 1.5f);
    cat->timeScale = 2;
    engine->Step(0.25f);
    // A step of 0.25 at time scale 2 moves the track by 0.5.
    EXPECT_FLOAT_EQ(idle->time, 0.5f);
    auto jump = cat->State()->SetAnimation(0, "jump", false);
    cat->State()->AddAnimation(0, "idle", true, 0);
    engine->Step(0.125f);
    EXPECT_FLOAT_EQ(jump->time, 0.25f);
    EXPECT_FALSE(jump->IsComplete());
    // This step is worth 0.5 after scaling and takes jump from 0.25 to 0.75, which is 0.25 past
    // its end. That remainder becomes the start time of idle, so no time is lost at the change.
    engine->Step(0.25f);  // jump ends at 0.5; the queued idle takes over with the rest
    EXPECT_EQ(cat->State()->GetCurrent(0)->animationName, "idle");
    EXPECT_FLOAT_EQ(cat->State()->GetCurrent(0)->time, 0.25f);
}

TEST_F(SkeletalAnimationTest, UnknownAnimationsAreErrorsAndChangeNothing) {
    // An unknown name gives null and one logged error, and the track keeps playing what it had. A
    // negative track index gives null too.
    EXPECT_EQ(cat->State()->SetAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(CountLogs(LogType::Error), 1);
    EXPECT_EQ(cat->State()->GetCurrent(0)->animationName, "idle");
    EXPECT_EQ(cat->State()->SetAnimation(-1, "idle", true), nullptr);
}

TEST_F(SkeletalAnimationTest, MaskMaterialsFollowTheInteraction) {
    ASSERT_EQ(cat->MaskMaterials().size(), 2u);
    EXPECT_EQ(cat->MaskMaterials()[0]->Name(), "inside");
    EXPECT_EQ(cat->MaskMaterials()[1], cat->maskDisabledMaterials[0]);  // one material per file
    // Only the field is changed, with no call to Initialize, so the set is chosen when
    // MaskMaterials is asked. An interaction without materials gives an empty list and does not
    // fall back to another set.
    cat->maskInteraction = SkeletonMaskInteraction::OutsideMask;
    EXPECT_TRUE(cat->MaskMaterials().empty());
    cat->maskInteraction = SkeletonMaskInteraction::MaskDisabled;
    EXPECT_EQ(cat->MaskMaterials()[0]->Name(), "plain");
}

TEST_F(SkeletalAnimationTest, InitializeWithOverwriteStartsOver) {
    cat->GetSkeleton()->SetAlpha(0.2f);
    engine->Step(0.5f);
    cat->Initialize(false);  // built already: nothing happens
    EXPECT_FLOAT_EQ(cat->GetSkeleton()->Alpha(), 0.2f);
    // Overwriting rebuilds the skeleton and the track: the alpha returns from 0.2 to 1, and idle,
    // which the step had moved to 0.5, starts again at 0.
    cat->Initialize(true);
    EXPECT_FLOAT_EQ(cat->GetSkeleton()->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(cat->State()->GetCurrent(0)->time, 0.0f);
    // The animator-driven kind carries the same sets.
    auto driven = cat->GetSceneObject()->AddComponent<SkeletonAnimator>();
    EXPECT_TRUE(driven->IsValid());
    // The new component has had no materials assigned, and it does not take those of the component
    // beside it.
    EXPECT_TRUE(driven->MaskMaterials().empty());
}

}  // namespace
}  // namespace vornel::test

/*
 * Checks a component that hides its own object for a while, stepping game time by frames, and a
 * helper that plays a sound bound to an entity's object.
 */
#include <gmock/gmock.h>

#include "platform/framework/entity/Entity.h"
#include "src/util/Delay.h"
#include "src/util/SoundExtension.h"
#include "tests/sound_manager/SoundFixture.h"
#include "tests/util/UtilFixture.h"

namespace vornel::game::test {
namespace {

TEST_F(UtilTest, DelayHidesItsObjectAndShowsItAfterDelayTime) {
    auto object = SceneObject::Create("late");
    auto delay = object->AddComponent<Delay>();
    // At 100 ms a frame, the first one hides the object without counting, four more make 0.4 s,
    // and the fifth reaches 0.5 s and shows it.
    delay->delayTime = 0.5f;
    Frames(1);  // Start: hidden, no time counted yet
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_TRUE(delay->IsWaiting());
    Frames(4);
    EXPECT_FALSE(object->ActiveSelf());
    Frames(1);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_FALSE(delay->IsWaiting());
    Frames(10);  // once only: Start does not run again
    EXPECT_TRUE(object->ActiveSelf());
}

TEST_F(UtilTest, DelayDefaultsToOneSecondAndDestroyingItCancelsTheReactivation) {
    auto object = SceneObject::Create("late");
    auto delay = object->AddComponent<Delay>();
    EXPECT_FLOAT_EQ(delay->delayTime, 1.0f);
    Frames(1);
    // Only the component is destroyed. The object stays hidden, even after 20 frames, which is
    // twice the default delay.
    SceneObject::DestroyImmediate(delay);
    Frames(20);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_THAT(log, ::testing::IsEmpty());
}

class PlayBindSoundTest : public fw::test::SoundFixture {};

TEST_F(PlayBindSoundTest, TheSoundFollowsTheEntitysObject) {
    ASSERT_TRUE(sound->AddSoundGroup("Effects", 2));
    auto holder = SceneObject::Create("hero");
    auto entity = holder->AddComponent<fw::Entity>();
    const std::int32_t id = SoundExtension::PlayBindSound(sound, kHalf, "Effects", 0, nullptr, entity);
    // The play call returns just an id; the outcome, with the agent that plays the sound, has to
    // be waited for.
    const auto* outcome = WaitFor(id);
    ASSERT_NE(outcome, nullptr);
    ASSERT_TRUE(outcome->success) << outcome->errorMessage;
    EXPECT_EQ(outcome->agent->BindingObject(), holder);
    // Without a sound component the result is 0 and nothing throws.
    EXPECT_EQ(SoundExtension::PlayBindSound(nullptr, kHalf, "Effects", 0, nullptr, entity), 0);
}

}  // namespace
}  // namespace vornel::game::test

/*
 * Tests the Animator through content: a controller and an object template are written as files,
 * the template is instantiated, and the engine is stepped by fixed frame times. Progress is
 * checked as normalized time, which is clip seconds played divided by clip length, so 1 is the end
 * of the first pass. A listener component on the same object records the clip events it receives.
 * Each test gets its own hero, which begins in the idle state.
 */
#include <gmock/gmock.h>

#include "platform/core/TypeBuilder.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/AnimationTypes.h"
#include "platform/engine/animation/Animator.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Receives clip events the way scripts' components do: through reflected methods.
class StepListener : public Component {
public:
    // The lookup depends on the registration done in SetUp, which also makes the two event methods
    // callable by name.
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<StepListener>(); }
    void OnAnimStart(const std::string& clip) { calls.push_back("start:" + clip); }
    void OnStep(std::int32_t foot) { calls.push_back("step:" + std::to_string(foot)); }
    std::vector<std::string> calls;
};

// `attack` is listed before `idle`, so starting in idle shows that defaultState is followed rather
// than the list order. At state speed 2 the attack clip of 0.5 s lasts 0.25 s of game time, and
// its event at 0.25 s is reached after 0.125 s.
constexpr const char* kController = R"({
    "name": "Hero",
    "defaultState": "idle",
    "clips": [
        {"name": "Hero@idle", "length": 2.0, "loop": true,
         "events": [{"time": 0, "method": "OnAnimStart", "stringArgument": "Hero@idle"}]},
        {"name": "Hero@attack", "length": 0.5,
         "events": [{"time": 0.25, "method": "OnStep", "intArgument": 2}]},
        {"name": "Hero@aggro", "length": 1.0, "loop": true}
    ],
    "states": [
        {"name": "attack", "clip": "Hero@attack", "speed": 2},
        {"name": "idle", "clip": "Hero@idle"},
        {"name": "aggro", "clip": "Hero@aggro", "tag": "angry"}
    ]
})";

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAnimationTypes();
        // The registry outlives a single test, so the listener is registered only if an earlier
        // test has not done it.
        if (!TypeRegistry::Instance().Find<StepListener>())
            TypeBuilder<StepListener>("TestStepListener")
                .Base<Component>()
                .Constructor<>()
                .Method("OnAnimStart", &StepListener::OnAnimStart)
                .Method("OnStep", &StepListener::OnStep);
        WriteContent("Models/Hero.controller", kController);
        // The template names the controller by file name alone, and it is found beside the
        // template in Models. Both files must be written before the template is loaded.
        WriteContent("Models/Hero.tpl", R"({"name": "Hero", "components": [
            {"type": "Animator", "fields": {"runtimeAnimatorController": {"asset": "Hero.controller"}}},
            {"type": "TestStepListener"}
        ]})");
        hero = ObjectTemplate::Load("Models/Hero.tpl")->Instantiate();
        animator = hero->GetComponent<Animator>();
        listener = hero->GetComponent<StepListener>();
    }

    // Runs n engine frames of dt seconds each; the expected values in the tests are worked out
    // from these steps.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }
    // Returns a snapshot of layer 0, so a value kept from it does not move with later frames.
    AnimatorStateInfo State() const { return animator->GetCurrentAnimatorStateInfo(0); }

    std::shared_ptr<SceneObject> hero;
    std::shared_ptr<Animator> animator;
    std::shared_ptr<StepListener> listener;
};

TEST_F(AnimatorTest, StatesAndLengthsComeFromTheTemplatesController) {
    // An ASSERT, because the next line dereferences the controller and the test cannot go on
    // without one.
    ASSERT_TRUE(animator->HasController());
    EXPECT_EQ(animator->Controller()->name, "Hero");
    EXPECT_TRUE(State().IsName("idle"));
    EXPECT_FALSE(State().IsName("attack"));
    EXPECT_FLOAT_EQ(State().length, 2.0f);
    EXPECT_TRUE(State().loop);
    auto clips = animator->GetCurrentAnimatorClipInfo(0);
    // Stops the test on a wrong count, as the first entry is read next.
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip->name, "Hero@idle");
    // A second instance shares the controller and its clips.
    auto other = ObjectTemplate::Load("Models/Hero.tpl")->Instantiate()->GetComponent<Animator>();
    EXPECT_EQ(other->Controller()->name, "Hero");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "");  // no layer 1
}

TEST_F(AnimatorTest, PlayStartsFromTheGivenTimeAndUpdatesAdvanceIt) {
    Frames(5);
    EXPECT_NEAR(State().normalizedTime, 0.25f, 1e-4f);  // 0.5 s of 2 s
    animator->Play("attack", 0, 0);
    EXPECT_TRUE(State().IsName("attack"));  // at once
    EXPECT_FLOAT_EQ(State().normalizedTime, 0);
    EXPECT_FLOAT_EQ(State().speed, 2);
    Frames(1);
    EXPECT_NEAR(State().normalizedTime, 0.4f, 1e-4f);  // 0.1 s × state speed 2 of 0.5 s
    animator->speed = 0.5f;
    Frames(1);
    // The animator's speed multiplies the state's: 0.1 s × 0.5 × 2 is 0.1 s of a 0.5 s clip, which
    // adds 0.2 to the earlier 0.4.
    EXPECT_NEAR(State().normalizedTime, 0.6f, 1e-4f);
    // Ten more frames add 10 × 0.2, bringing the time to about 2.6 although the attack clip does
    // not loop.
    Frames(10);
    EXPECT_GT(State().normalizedTime, 1.0f);  // keeps counting past the end
    // Play without a time keeps the current state's time; another state starts at 0.
    const float before = State().normalizedTime;
    animator->Play("attack");
    EXPECT_FLOAT_EQ(State().normalizedTime, before);
    // Layer -1 names no particular layer, and the state is still found.
    animator->Play("aggro", -1, 0.5f);
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.5f);
    EXPECT_TRUE(State().IsTag("angry"));
    // A state can also be chosen by the hash of its name.
    animator->Play(Animator::NameHash("idle"), 0, 0);
    EXPECT_TRUE(State().IsName("idle"));
}

TEST_F(AnimatorTest, MisusesAreWarningsThatChangeNothing) {
    animator->Play("attack", 0, 0.5f);
    // An unknown state here and an unknown layer on the next line log one warning each, and attack
    // stays at 0.5.
    animator->Play("fly", 0, 0);
    animator->Play("idle", 3, 0);
    EXPECT_TRUE(State().IsName("attack"));
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.5f);
    EXPECT_EQ(CountLogs(LogType::Warning), 2);
    EXPECT_THAT(logs[0].message, HasSubstr("no state \"fly\""));
    auto bare = SceneObject::Create("bare")->AddComponent<Animator>();
    // An animator without a controller warns too, bringing the count to three, and reports a state
    // with an empty name.
    bare->Play("idle", 0, 0);
    EXPECT_EQ(bare->GetCurrentAnimatorStateInfo(0).name, "");
    EXPECT_EQ(CountLogs(LogType::Warning), 3);
}

TEST_F(AnimatorTest, InactiveOrDisabledAnimatorsDoNotAdvance) {
    Frames(2);
    // Two frames make 0.2 s of the 2 s idle clip, so the frozen value is about 0.1 and not 0,
    // which a reset would also give.
    const float t = State().normalizedTime;
    animator->SetEnabled(false);
    Frames(5);
    EXPECT_FLOAT_EQ(State().normalizedTime, t);
    // Enabled again it starts over in the default state.
    animator->Play("aggro", 0, 0.5f);
    // The aggro state was requested while the animator was disabled; enabling it discards that
    // request.
    animator->SetEnabled(true);
    EXPECT_TRUE(State().IsName("idle"));
    EXPECT_FLOAT_EQ(State().normalizedTime, 0);
    // Unless it keeps its state.
    animator->keepStateWhenDisabled = true;
    animator->Play("aggro", 0, 0.5f);
    // This time the whole object is deactivated, which stops the animator as well;
    // keepStateWhenDisabled covers this route too.
    hero->SetActive(false);
    Frames(5);
    hero->SetActive(true);
    EXPECT_TRUE(State().IsName("aggro"));
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.5f);
    // Scaled time stops it; unscaled update mode does not.
    Time::SetTimeScale(0);
    // Frames still run at time scale 0, but they carry no scaled time.
    Frames(2);
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.5f);
    animator->timeMode = AnimatorTimeMode::Unscaled;
    Frames(2);
    // Two unscaled frames add 0.2 s of the 1 s aggro clip to 0.5.
    EXPECT_NEAR(State().normalizedTime, 0.7f, 1e-4f);
}

TEST_F(AnimatorTest, ClipEventsCallTheObjectsComponents) {
    Frames(1, 0.25f);
    EXPECT_THAT(listener->calls, ElementsAre("start:Hero@idle"));  // the event at 0 as the state starts
    // Eight frames of 0.25 s reach exactly 2 s, the clip's length. The event at 0 of the next pass
    // must not have fired yet at that point.
    Frames(7, 0.25f);                                              // up to the end of the first pass
    EXPECT_THAT(listener->calls, ElementsAre("start:Hero@idle"));
    Frames(1, 0.25f);  // the second pass through the looping clip
    EXPECT_THAT(listener->calls, ElementsAre("start:Hero@idle", "start:Hero@idle"));
    listener->calls.clear();
    animator->Play("attack", 0, 0);
    // One frame of 0.1 s at state speed 2 stops just short of the event at 0.25 s; the next frame
    // reaches 0.4 s and crosses it.
    Frames(1);  // 0.2 s into the clip
    EXPECT_THAT(listener->calls, IsEmpty());
    Frames(1);
    EXPECT_THAT(listener->calls, ElementsAre("step:2"));
    // These frames take the clip time to 1.4 s, well past its 0.5 s length, where a looping clip
    // would have fired again.
    Frames(5);  // a clip that does not loop calls its events once
    EXPECT_THAT(listener->calls, ElementsAre("step:2"));
    // Applying a restart at once (update 0) calls nothing until time moves.
    animator->Play("idle", 0, 0);
    animator->Advance(0);
    EXPECT_THAT(listener->calls, ElementsAre("step:2"));
}

TEST_F(AnimatorTest, BadControllerFilesNameTheFileAndTheEntry) {
    // Each pair holds a faulty controller text and the part of the message that must point to the
    // fault.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"states": [{"name": "a", "clip": "missing"}]})", "states[0].clip: no clip named \"missing\""},
        {R"({"clips": [{"name": "x", "length": -1}]})", "clips[0].length: must not be negative"},
        {R"({"clips": [{"name": "x"}, {"name": "x"}]})", "duplicate clip \"x\""},
        {R"({"states": [{"name": "a"}, {"name": "a"}]})", "duplicate state \"a\""},
        {R"({"defaultState": "b", "states": [{"name": "a"}]})", "no state named \"b\""},
        {R"({"clips": [{"name": "x", "events": [{"time": 1}]}]})", "needs a \"method\""},
        {R"({"layers": []})", "unknown key \"layers\""},
    };
    for (const auto& [json, expected] : cases) {
        try {
            // Parses the text directly; the path is passed only so that errors can name it, and no
            // such file is written.
            AnimatorController::Parse(json, "Models/Bad.controller");
            // Reached only when Parse accepts the text. ADD_FAILURE records the failure and lets
            // the remaining cases run.
            ADD_FAILURE() << json << ": accepted";
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Models/Bad.controller: ")) << json;
            EXPECT_THAT(e.what(), HasSubstr(expected)) << json;
        }
    }
    // A state without a clip lasts one second.
    auto c = AnimatorController::Parse(R"({"states": [{"name": "empty"}]})", "x.controller");
    EXPECT_FLOAT_EQ(c->FindState("empty")->Length(), 1.0f);
}

}  // namespace
}  // namespace vornel::test

/*
 * Plays a two-track timeline through a stepped engine and checks which clip hooks fire, in which
 * order and at what time. The fixture writes a timeline and an object template to the content
 * folder and takes the director from the instantiated object. The clip assets create behaviours
 * that append to one shared journal, which the tests drain after a group of steps and compare with
 * the expected entries. Further tests cover bindings between outputs and scene objects, and the
 * messages given for malformed timelines.
 */
#include <gmock/gmock.h>

#include "platform/core/TypeBuilder.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/animation/AnimationTypes.h"
#include "platform/engine/animation/TimelineDirector.h"
#include "platform/engine/animation/TimelineClipAsset.h"
#include "platform/engine/animation/TimelineClipBehaviour.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The journal is a static shared by all behaviours in the process, so entries outlive the director
// that caused them. SetUp clears it, and the tests empty it at each reading.
std::vector<std::string>& Hooks() {
    static std::vector<std::string> journal;
    return journal;
}

class ShakeBehaviour : public TimelineClipBehaviour {
public:
    explicit ShakeBehaviour(std::string label) : label_(std::move(label)) {}
    void OnPlayableCreate(TimelineDirector&) override { Hooks().push_back(label_ + ".create"); }
    void OnClipPlay(TimelineDirector&) override { Hooks().push_back(label_ + ".play"); }
    void OnClipPause(TimelineDirector&) override { Hooks().push_back(label_ + ".pause"); }
    void OnPlayableDestroy(TimelineDirector&) override { Hooks().push_back(label_ + ".destroy"); }

private:
    std::string label_;
};

// A clip asset content names by type with its fields.
class ShakeAsset : public TimelineClipAsset {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<ShakeAsset>(); }
    // The behaviour gets its own copy of the audio text as its label, so a later change to the
    // asset's field does not rename entries of a playable that already exists.
    std::shared_ptr<TimelineClipBehaviour> CreatePlayable(TimelineDirector&) override {
        return std::make_shared<ShakeBehaviour>(audio);
    }
    std::string audio = "default";
    Vector3 effectPos;
};

// The first clip covers 0.5 to 1.5 and the second 1 to 2, so they overlap between 1 and 1.5 and
// the timeline lasts 2. The second clip gives no fields and keeps the audio value "default", which
// is how the journal tells the two apart: "roar" against "default".
constexpr const char* kTimeline = R"({
    "name": "BossIntro",
    "tracks": [
        {"name": "Camera", "kind": "Animation",
         "clips": [{"name": "shake", "start": 0.5, "duration": 1,
                    "asset": {"type": "TestShakeAsset", "fields": {"audio": "roar", "effectPos": [0, 1, 2]}}}]},
        {"name": "Effects", "kind": "Activation",
         "clips": [{"start": 1, "duration": 1, "asset": {"type": "TestShakeAsset"}}]}
    ]
})";

class DirectorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAnimationTypes();
        // The registry is one instance for the whole process while SetUp runs before each test, so
        // the type is registered only if an earlier test has not done it.
        if (!TypeRegistry::Instance().Find<ShakeAsset>())
            TypeBuilder<ShakeAsset>("TestShakeAsset")
                .Base<TimelineClipAsset>()
                .Constructor<>()
                .Field("audio", &ShakeAsset::audio)
                .Field("effectPos", &ShakeAsset::effectPos);
        Hooks().clear();
        // Both files must exist before the template is loaded, since the template refers to the
        // timeline by a name relative to its own folder. With playOnAwake off, the tests decide
        // when playing begins.
        WriteContent("Timelines/BossIntro.timeline", kTimeline);
        WriteContent("Timelines/Boss.tpl", R"({"components": [
            {"type": "TimelineDirector",
             "fields": {"playableAsset": {"asset": "BossIntro.timeline"}, "playOnAwake": false}}
        ]})");
        director = ObjectTemplate::Load("Timelines/Boss.tpl")->Instantiate()->GetComponent<TimelineDirector>();
    }

    // Steps n frames of 0.25 and returns the hooks since the last reading, leaving the journal
    // empty. A quarter is exact in binary, so two frames give exactly 0.5 and land on a clip edge
    // without rounding drift.
    std::vector<std::string> Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(0.25f);
        return std::exchange(Hooks(), {});
    }

    std::shared_ptr<TimelineDirector> director;
};

TEST_F(DirectorTest, ClipsPlayAndPauseAsTimePassesThem) {
    ASSERT_NE(director->GetPlayableAsset(), nullptr);
    EXPECT_DOUBLE_EQ(director->Duration(), 2.0);
    EXPECT_EQ(director->State(), DirectorState::Paused);
    const auto clip = std::dynamic_pointer_cast<ShakeAsset>(director->GetPlayableAsset()->tracks[0]->clips[0]->asset);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->effectPos, Vector3(0, 1, 2));
    director->Play();
    // Play creates the playables of both tracks at once, in track order, although neither clip has
    // been reached yet.
    EXPECT_THAT(std::exchange(Hooks(), {}), ElementsAre("roar.create", "default.create"));
    EXPECT_THAT(Frames(2), ElementsAre("roar.play"));     // t = 0.5
    EXPECT_THAT(Frames(2), ElementsAre("default.play"));  // t = 1.0
    EXPECT_THAT(Frames(2), ElementsAre("roar.pause"));    // t = 1.5
    EXPECT_THAT(Frames(4), ElementsAre());                // held at the end: the last clip stays on
    EXPECT_DOUBLE_EQ(director->GetTime(), 2.0);
    director->Stop();
    // Stop first pauses the clip still on and then destroys both playables. The "roar" clip gets
    // no second pause, because it was already paused at 1.5.
    EXPECT_THAT(std::exchange(Hooks(), {}), ElementsAre("default.pause", "roar.destroy", "default.destroy"));
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.0);
}

TEST_F(DirectorTest, WrapModesAndPausing) {
    director->endMode = TimelineEndMode::Stop;
    director->Play();
    // Six frames lead to 1.5, where "roar" has just ended and only "default" is on. The returned
    // entries are dropped so that the next check sees the effect of Pause alone.
    Frames(6);
    director->Pause();
    EXPECT_THAT(std::exchange(Hooks(), {}), ElementsAre("default.pause"));
    EXPECT_THAT(Frames(4), ElementsAre());
    EXPECT_DOUBLE_EQ(director->GetTime(), 1.5);
    director->Resume();
    // Resuming plays the active clip again but creates nothing, since pausing kept the playables.
    EXPECT_THAT(std::exchange(Hooks(), {}), ElementsAre("default.play"));
    EXPECT_THAT(Frames(2), ElementsAre("default.pause", "roar.destroy", "default.destroy"));  // stopped at the end
    EXPECT_EQ(director->State(), DirectorState::Paused);

    director->endMode = TimelineEndMode::Loop;
    director->Play();
    Frames(8);  // at 2.0: the pass ends and the next begins
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.0);
    EXPECT_THAT(Frames(2), ElementsAre("roar.play"));
}

TEST_F(DirectorTest, OutputsBindByStreamName) {
    const auto outputs = director->GetPlayableAsset()->Outputs();
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].streamName, "Camera");
    EXPECT_EQ(outputs[1].kind, "Activation");
    auto target = SceneObject::Create("camera rig");
    director->SetGenericBinding(outputs[0].key, target);
    EXPECT_EQ(director->GetGenericBinding(outputs[0].key), target);
    EXPECT_EQ(director->GetGenericBinding(outputs[1].key), nullptr);
    // The local pointer still holds the object here, so the binding reads as null because the
    // object was destroyed, not because its last owner went away.
    SceneObject::DestroyImmediate(target);
    EXPECT_EQ(director->GetGenericBinding(outputs[0].key), nullptr);
}

TEST_F(DirectorTest, BadTimelinesNameTheEntry) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"tracks": [{"clips": []}]})", "tracks[0]: a track needs a \"name\""},
        {R"({"tracks": [{"name": "a", "clips": [{"start": -1}]}]})", "tracks[0].clips[0].start"},
        {R"({"tracks": [{"name": "a", "clips": [{"asset": {"type": "Transform"}}]}]})", "is not a clip asset type"},
        {R"({"tracks": [{"name": "a", "clips": [{"asset": {"type": "TestShakeAsset", "fields": {"loud": 1}}}]}]})",
         "has no member \"loud\""},
        {R"({"tracks": [{"name": "a", "clips": [{"asset": {"type": "TestShakeAsset", "fields": {"audio": 1}}}]}]})",
         "audio: expects a string"},
    };
    for (const auto& [json, expected] : cases) {
        // Parsing without an exception is recorded as a failure and the loop goes on to the next
        // case. An exception of another type is not caught here and fails the test.
        try {
            Timeline::Parse(json, "Timelines/Bad.timeline");
            ADD_FAILURE() << json << ": accepted";
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Timelines/Bad.timeline: ")) << json;
            EXPECT_THAT(e.what(), HasSubstr(expected)) << json;
        }
    }
}

}  // namespace
}  // namespace vornel::test

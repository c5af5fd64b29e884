/*
 * Exercises the sound manager from group creation to shutdown. PlaySound returns a serial id at
 * once, the clip loads over later frames, and the outcome arrives as an event that the fixture
 * records and WaitFor looks up by id. A started sound occupies an agent of its group until it
 * ends, is stopped, is replaced or loses its object. Frames last 0.125 s, so play times and fades
 * can be worked out by counting them. Many tests end by checking the count of loaded assets, which
 * shows whether clips were given back.
 */
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/framework/FrameworkException.h"
#include "tests/sound_manager/SoundFixture.h"

namespace vornel::fw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using SoundComponentTest = SoundFixture;

TEST_F(SoundComponentTest, GroupsHoldTheirAgentsBelowTheManagersObject) {
    EXPECT_TRUE(sound->AddSoundGroup("EffectMusic", true, false, 0.3f, 10));
    EXPECT_TRUE(sound->AddSoundGroup("Voice", 2));
    EXPECT_FALSE(sound->AddSoundGroup("Voice", 4));  // taken: nothing changes
    EXPECT_FALSE(sound->AddSoundGroup("", 1));
    EXPECT_FALSE(sound->AddSoundGroup("Negative", -1));
    // Of the five calls two succeeded; the taken name, the empty name and the negative agent count
    // added nothing.
    EXPECT_EQ(sound->SoundGroupCount(), 2);
    EXPECT_TRUE(sound->HasSoundGroup("EffectMusic"));
    EXPECT_FALSE(sound->HasSoundGroup("Negative"));
    EXPECT_EQ(sound->GetSoundGroup("Nope"), nullptr);

    auto music = sound->GetSoundGroup("EffectMusic");
    EXPECT_EQ(music->Name(), "EffectMusic");
    EXPECT_TRUE(music->AvoidBeingReplacedBySamePriority());
    EXPECT_FALSE(music->Mute());
    EXPECT_FLOAT_EQ(music->Volume(), 0.3f);
    EXPECT_EQ(music->SoundAgentCount(), 10);
    EXPECT_EQ(sound->GetSoundGroup("Voice")->SoundAgentCount(), 2);
    EXPECT_FALSE(sound->GetSoundGroup("Voice")->AvoidBeingReplacedBySamePriority());
    // Guards the index below. Groups are listed in the order they were added, so Voice is at 1.
    ASSERT_EQ(sound->GetAllSoundGroups().size(), 2u);
    EXPECT_EQ(sound->GetAllSoundGroups()[1]->Name(), "Voice");

    auto groupObject = music->GetSceneObject();
    ASSERT_NE(groupObject, nullptr);
    EXPECT_EQ(groupObject->Parent(), root);
    for (const auto& agent : music->GetAllSoundAgents()) {
        EXPECT_EQ(agent->GetSceneObject()->Parent(), groupObject);
        EXPECT_TRUE(agent->IsFree());
        EXPECT_EQ(agent->GetSoundGroup(), music);
    }

    // A component that is on no scene object has nothing to hang the group's object on, so adding
    // a group throws.
    auto loose = std::make_shared<SoundComponent>();
    EXPECT_THROW(loose->AddSoundGroup("G", 1), FrameworkException);
}

TEST_F(SoundComponentTest, ASoundPlaysForItsClipLengthInUnscaledTimeThenFreesItsAgent) {
    sound->AddSoundGroup("EffectMusic", true, false, 0.3f, 10);
    // Taken before the call, so the event's frame can be shown to be a later one.
    const std::int32_t callFrame = Time::FrameCount();
    const std::int32_t id = sound->PlaySound(kHalf, "EffectMusic", 0, nullptr, Any("ud"));
    EXPECT_GT(id, 0);
    EXPECT_TRUE(sound->IsLoadingSound(id));
    EXPECT_THAT(sound->GetAllLoadingSoundSerialIds(), ElementsAre(id));
    EXPECT_FALSE(sound->IsPlayingSound(id));

    // The pointer leads into the fixture's vector of events, so it holds only until another event
    // is recorded. Read it before stepping on, or copy what is needed, as is done with the agent
    // below.
    const SoundEvent* started = WaitFor(id);
    ASSERT_NE(started, nullptr);
    ASSERT_TRUE(started->success) << started->errorMessage;
    EXPECT_GT(started->frame, callFrame);
    EXPECT_EQ(started->soundAssetName, kHalf);
    EXPECT_EQ(started->userData, Any("ud"));
    EXPECT_GE(started->duration, 0.0f);
    auto agent = started->agent;
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->SerialId(), id);
    EXPECT_EQ(sound->GetSoundAgent(id), agent);
    EXPECT_FALSE(sound->IsLoadingSound(id));
    EXPECT_THAT(sound->GetAllPlayingSoundSerialIds(), ElementsAre(id));
    ASSERT_NE(agent->Clip(), nullptr);
    EXPECT_EQ(agent->Clip()->Name(), "half");
    EXPECT_EQ(agent->Clip()->Frequency(), 8000);
    EXPECT_EQ(agent->Clip()->Channels(), 1);
    EXPECT_FLOAT_EQ(agent->Length(), 0.5f);
    EXPECT_FLOAT_EQ(agent->Volume(), 0.3f);
    // WaitFor stops in the frame that delivered the event, so the clip has not advanced yet.
    EXPECT_EQ(agent->GetTime(), 0.0f);
    EXPECT_EQ(resource->LoadedAssetCount(), 1);  // the agent holds the clip

    Time::SetTimeScale(0);  // the game's clock stops; sounds go on
    // Three frames make 3 * 0.125 = 0.375 s of a 0.5 s clip, so it still plays. The fourth reaches
    // 0.5 s and frees the agent.
    Frames(3);
    EXPECT_TRUE(agent->IsPlaying());
    EXPECT_FLOAT_EQ(agent->GetTime(), 0.375f);
    Frames(1);
    EXPECT_FALSE(sound->IsPlayingSound(id));
    EXPECT_TRUE(agent->IsFree());
    // Freeing resets the agent: serial id 0, no clip and volume 0. The agent object itself stays
    // in the group for the next sound.
    EXPECT_EQ(agent->SerialId(), 0);
    EXPECT_EQ(agent->Clip(), nullptr);
    EXPECT_EQ(agent->Volume(), 0.0f);
    EXPECT_EQ(resource->LoadedAssetCount(), 0);  // given back to the resource manager
    EXPECT_FALSE(sound->StopSound(id));
}

TEST_F(SoundComponentTest, PitchScalesHowFastTheClipRuns) {
    sound->AddSoundGroup("G", 1);
    auto p = Params(0);
    p->Pitch = 2;
    // Playback starts inside the clip. At pitch 2 a frame advances it by 0.25 s, so the time goes
    // from 0.125 to 0.375, and the next frame would pass 0.5, which ends the sound.
    p->Time = 0.125f;
    const std::int32_t id = sound->PlaySound(kHalf, "G", 0, p);
    ASSERT_TRUE(WaitFor(id)->success);
    EXPECT_FLOAT_EQ(sound->GetSoundAgent(id)->GetTime(), 0.125f);
    Frames(1);
    EXPECT_FLOAT_EQ(sound->GetSoundAgent(id)->GetTime(), 0.375f);
    Frames(1);
    EXPECT_FALSE(sound->IsPlayingSound(id));
}

TEST_F(SoundComponentTest, ALoopingSoundKeepsItsAgentUntilStopped) {
    sound->AddSoundGroup("G", 1);
    const std::int32_t id = sound->PlaySound(kHalf, "G", 0, Params(0, true));
    ASSERT_TRUE(WaitFor(id)->success);
    Frames(10);  // 1.25 s: two and a half rounds
    auto agent = sound->GetSoundAgent(id);
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->Loop());
    // The time wraps at the clip length: 1.25 s less two rounds of 0.5 s leaves 0.25 s.
    EXPECT_FLOAT_EQ(agent->GetTime(), 0.25f);
    EXPECT_TRUE(sound->StopSound(id));
    // A stop without a fade frees the agent within the call, so no frame is stepped before these
    // checks.
    EXPECT_TRUE(agent->IsFree());
    EXPECT_EQ(resource->LoadedAssetCount(), 0);
    EXPECT_FALSE(sound->StopSound(id));
}

// A group of two agents plays `playing` (priorities, oldest first); then a sound of `priority` arrives.
struct ReplaceCase {
    const char* what;
    // Passed on as the group's flag against replacing a sound of equal priority.
    bool avoid;
    std::vector<std::int32_t> playing;
    std::int32_t priority;
    std::optional<int> replaced;  // index into `playing`; none: the new sound fails, or takes a free agent
    // Needed beside `replaced`, since an empty index alone can't tell a failed play from one that
    // took a free agent.
    bool fails;
};

TEST_F(SoundComponentTest, AFullGroupReplacesTheSoundOfLowestPriority) {
    // With {3, 1} playing, a sound of priority 2 beats the lowest, 1, and takes the agent at index
    // 1. Priority 0 is below both, so it fails even where equal priorities may replace each other.
    // With {1, 1} and a new 1, the group's flag decides: index 0 goes, or the newcomer fails.
    const ReplaceCase cases[] = {
        {"same priority, not avoided: the oldest goes", false, {1, 1}, 1, 0, false},
        {"same priority, avoided: the new one fails", true, {1, 1}, 1, std::nullopt, true},
        {"higher priority replaces the lowest", true, {3, 1}, 2, 1, false},
        {"among equal lowest the oldest goes", true, {2, 2}, 3, 0, false},
        {"lower priority fails", false, {3, 1}, 0, std::nullopt, true},
        {"a free agent is taken first", true, {9}, 0, std::nullopt, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new group for each case starts with two free agents, whatever the case before left
        // behind.
        const std::string group = "G" + std::to_string(n++);
        sound->AddSoundGroup(group, c.avoid, false, 1.0f, 2);
        std::vector<std::int32_t> ids;
        for (std::int32_t p : c.playing) {
            // The 10 s clip keeps these sounds from ending on their own while the case runs, so a
            // missing one was replaced.
            ids.push_back(sound->PlaySound(kLong, group, 0, Params(p)));
            ASSERT_TRUE(WaitFor(ids.back())->success);  // one by one: the first is the oldest
        }
        // The group name travels as user data, which lets the failure event be matched to this
        // case.
        const std::int32_t id = sound->PlaySound(kLong, group, 0, Params(c.priority), Any(group));
        const SoundEvent* outcome = WaitFor(id);
        ASSERT_NE(outcome, nullptr);
        EXPECT_EQ(outcome->success, !c.fails);
        EXPECT_EQ(sound->IsPlayingSound(id), !c.fails);
        if (c.fails) {
            EXPECT_EQ(outcome->errorCode, PlaySoundErrorCode::IgnoredDueToLowPriority);
            EXPECT_EQ(outcome->soundGroupName, group);
            EXPECT_EQ(outcome->params->Priority, c.priority);
            EXPECT_EQ(outcome->userData, Any(group));
            EXPECT_THAT(outcome->errorMessage, HasSubstr("of priority " + std::to_string(c.priority)));
        }
        // Exactly the sound at the expected index has stopped. Where no index is given, the
        // earlier sounds must all still play.
        for (std::size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(sound->IsPlayingSound(ids[i]), !(c.replaced && *c.replaced == static_cast<int>(i))) << i;
        sound->StopAllLoadedSounds();
    }
    EXPECT_THAT(sound->GetAllPlayingSoundSerialIds(), IsEmpty());
    EXPECT_EQ(resource->LoadedAssetCount(), 0);  // replaced and stopped sounds gave their clips back
}

TEST_F(SoundComponentTest, StopsPausesAndFades) {
    sound->AddSoundGroup("G", 4);
    // Stopped while loading: dropped when the clip arrives, without events.
    const std::int32_t early = sound->PlaySound(kHalf, "G");
    const std::int32_t alsoEarly = sound->PlaySound(kLong, "G");
    EXPECT_TRUE(sound->StopSound(early));
    EXPECT_FALSE(sound->IsLoadingSound(early));
    sound->StopAllLoadingSounds();
    EXPECT_THAT(sound->GetAllLoadingSoundSerialIds(), IsEmpty());
    // StopAllLoadingSounds has already dropped this id, so there is nothing left to stop.
    EXPECT_FALSE(sound->StopSound(alsoEarly));
    // Stopping the sounds does not cut the loads short; the clips still arrive and must then be
    // released. The two extra frames leave room for an event that should not come.
    ASSERT_TRUE(StepUntil([&] { return resource->LoadingAssetCount() == 0; }));
    Frames(2);
    EXPECT_THAT(seen, IsEmpty());
    EXPECT_THAT(sound->GetAllPlayingSoundSerialIds(), IsEmpty());
    EXPECT_EQ(resource->LoadedAssetCount(), 0);

    const std::int32_t id = sound->PlaySound(kLong, "G");
    ASSERT_TRUE(WaitFor(id)->success);
    auto agent = sound->GetSoundAgent(id);
    Frames(1);
    EXPECT_TRUE(sound->PauseSound(id));
    // A second pause changes nothing and reports false; resuming twice does the same below.
    EXPECT_FALSE(sound->PauseSound(id));
    EXPECT_TRUE(agent->IsPaused());
    EXPECT_FALSE(agent->IsPlaying());
    Frames(8);  // paused time does not count
    EXPECT_FLOAT_EQ(agent->GetTime(), 0.125f);
    EXPECT_TRUE(sound->IsPlayingSound(id));
    EXPECT_TRUE(sound->ResumeSound(id));
    EXPECT_FALSE(sound->ResumeSound(id));
    // Time goes on from where the pause held it: 0.125 + 0.125 = 0.25 s.
    Frames(1);
    EXPECT_FLOAT_EQ(agent->GetTime(), 0.25f);

    // A pause with a fade fades out first; resuming fades back in.
    EXPECT_TRUE(sound->PauseSound(id, 0.25f));
    // One frame is half of the 0.25 s fade, so the volume is 0.5 and the sound still runs. The
    // second frame brings it to 0, and only then does the sound count as paused.
    Frames(1);
    EXPECT_FLOAT_EQ(agent->Volume(), 0.5f);
    EXPECT_TRUE(agent->IsPlaying());
    Frames(1);
    EXPECT_TRUE(agent->IsPaused());
    EXPECT_EQ(agent->Volume(), 0.0f);
    EXPECT_TRUE(sound->ResumeSound(id, 0.25f));
    Frames(1);
    EXPECT_FLOAT_EQ(agent->Volume(), 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(agent->Volume(), 1.0f);

    // A fading stop keeps the agent until the fade is over.
    auto loop = Params(0, true);
    const std::int32_t other = sound->PlaySound(kHalf, "G", 0, loop);
    ASSERT_TRUE(WaitFor(other)->success);
    EXPECT_TRUE(sound->StopSound(other, 0.25f));
    // Halfway through the fade the sound still holds its agent and counts as playing. The next
    // frame ends the fade and the sound with it.
    Frames(1);
    EXPECT_TRUE(sound->IsPlayingSound(other));
    EXPECT_FLOAT_EQ(sound->GetSoundAgent(other)->Volume(), 0.5f);
    EXPECT_FALSE(sound->PauseSound(other));  // stopping already
    Frames(1);
    EXPECT_FALSE(sound->IsPlayingSound(other));

    sound->StopAllLoadedSounds();
    EXPECT_THAT(sound->GetAllPlayingSoundSerialIds(), IsEmpty());
    EXPECT_EQ(resource->LoadedAssetCount(), 0);
}

TEST_F(SoundComponentTest, VolumeAndMuteCombineGroupAndSound) {
    sound->AddSoundGroup("G", false, false, 0.5f, 2);
    auto group = sound->GetSoundGroup("G");
    auto p = Params(0, true);
    p->VolumeInSoundGroup = 0.5f;
    // The agent's volume is the group's times the sound's own: 0.5 * 0.5 = 0.25.
    const std::int32_t id = sound->PlaySound(kHalf, "G", 0, p);
    p->MuteInSoundGroup = true;  // the record was copied at the call
    ASSERT_TRUE(WaitFor(id)->success);
    auto agent = sound->GetSoundAgent(id);
    EXPECT_FLOAT_EQ(agent->Volume(), 0.25f);
    group->SetMute(true);
    EXPECT_TRUE(agent->Mute());
    // While muted, Volume reports 0 and not the level set; unmuting brings the product back.
    EXPECT_EQ(agent->Volume(), 0.0f);
    group->SetMute(false);
    // Group volume is capped at 1, so the agent comes to 1 * 0.5 = 0.5 and not to 1.
    group->SetVolume(2.0f);
    EXPECT_FLOAT_EQ(group->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(agent->Volume(), 0.5f);
    agent->SetMuteInSoundGroup(true);
    EXPECT_EQ(agent->Volume(), 0.0f);

    // The same record now carries the mute, so this sound starts muted, while the change left the
    // first one alone.
    const std::int32_t muted = sound->PlaySound(kHalf, "G", 0, p);
    ASSERT_TRUE(WaitFor(muted)->success);
    EXPECT_TRUE(sound->GetSoundAgent(muted)->Mute());

    // A fade-in rises from silence over its seconds.
    sound->StopAllLoadedSounds();
    auto fading = Params(0);
    fading->FadeInSeconds = 0.25f;
    const std::int32_t faded = sound->PlaySound(kHalf, "G", 0, fading);
    ASSERT_TRUE(WaitFor(faded)->success);
    auto a = sound->GetSoundAgent(faded);
    EXPECT_EQ(a->Volume(), 0.0f);
    // Each frame is half of the 0.25 s fade, which gives 0.5 and then the full 1.0.
    Frames(1);
    EXPECT_FLOAT_EQ(a->Volume(), 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(a->Volume(), 1.0f);
}

TEST_F(SoundComponentTest, FailedPlaysReportWhyInALaterFrame) {
    sound->AddSoundGroup("G", 1);
    sound->AddSoundGroup("Empty", 0);
    Write("Assets/Game/BuildResources/Sound/readme.txt", "not a sound");
    Write("Assets/Game/BuildResources/Sound/broken.wav", "RIFF....WAVEjunk");
    Write("Assets/Game/BuildResources/Sound/broken.ogg", "plain text");
    // One request and the failure expected from it; `message` need only be a part of the reported
    // text.
    struct Case {
        std::string asset;
        std::string group;
        PlaySoundErrorCode code;
        std::string message;
    };
    const Case cases[] = {
        {kHalf, "Nope", PlaySoundErrorCode::SoundGroupNotExist, "the sound group does not exist"},
        {kHalf, "Empty", PlaySoundErrorCode::SoundGroupHasNoAgent, "the sound group has no sound agents"},
        {"Assets/Game/BuildResources/Sound/missing.wav", "G", PlaySoundErrorCode::LoadAssetFailure, "does not exist"},
        {"Assets/Game/BuildResources/Sound/readme.txt", "G", PlaySoundErrorCode::NotAnAudioClip,
         "is not an audio clip (it loads as TextAsset)"},
        {"Assets/Game/BuildResources/Sound/broken.wav", "G", PlaySoundErrorCode::LoadAssetFailure, "no \"fmt \" chunk"},
        {"Assets/Game/BuildResources/Sound/broken.ogg", "G", PlaySoundErrorCode::LoadAssetFailure, "not an Ogg page"},
    };
    const std::int32_t callFrame = Time::FrameCount();
    auto params = Params(4);
    std::vector<std::int32_t> ids;
    // All requests are made before any frame is stepped. Asset and group joined are different for
    // each case, so user data can't be mixed up between two of them.
    for (const auto& c : cases) ids.push_back(sound->PlaySound(c.asset, c.group, 0, params, Any(c.asset + c.group)));
    // Even a missing group, known at the call, is not reported from inside PlaySound.
    EXPECT_TRUE(seen.empty());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.asset + " in " + c.group);
        // Looked up again for each case, since waiting may add events and move the earlier ones in
        // memory.
        const SoundEvent* e = WaitFor(ids[i]);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->success);
        EXPECT_GT(e->frame, callFrame);
        EXPECT_EQ(e->errorCode, c.code);
        EXPECT_EQ(e->soundAssetName, c.asset);
        EXPECT_EQ(e->soundGroupName, c.group);
        // Compares pointers: the event hands back the very record the caller passed, not a copy.
        EXPECT_EQ(e->params, params);
        EXPECT_EQ(e->userData, Any(c.asset + c.group));
        EXPECT_THAT(e->errorMessage, HasSubstr(c.message));
        EXPECT_THAT(e->errorMessage, HasSubstr("Cannot play sound '" + c.asset + "'"));
    }
    // A set drops duplicates, so equal sizes mean that failed plays get distinct serial ids too.
    EXPECT_EQ(std::set<std::int32_t>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_THAT(sound->GetAllPlayingSoundSerialIds(), IsEmpty());
    EXPECT_EQ(resource->LoadedAssetCount(), 0);
}

TEST_F(SoundComponentTest, AFailureNobodyHearsIsAWarning) {
    LogCapture log;
    // Shutting down the pool takes the fixture's handlers away, and destroying the resource
    // manager makes the play fail. With no one to receive the failure event, the reason has to go
    // to the log.
    events->Pool().Shutdown();
    SceneObject::DestroyImmediate(resource);
    sound->AddSoundGroup("G", 1);
    sound->PlaySound(kHalf, "G");
    Frames(2);
    ASSERT_EQ(log.CountAt(LogLevel::Warning), 1);
    EXPECT_THAT(log.entries.back().second, HasSubstr("there is no resource manager"));
}

TEST_F(SoundComponentTest, SoundsFollowTheirObjectOrStayWhereTheyWerePlayed) {
    // A position away from the origin, so that a sound played without one can be seen to take the
    // manager's.
    root->GetTransform()->SetPosition(Vector3(0, 0, 5));
    sound->AddSoundGroup("G", 3);
    auto carrier = SceneObject::Create("carrier");
    carrier->GetTransform()->SetPosition(Vector3(1, 2, 3));
    // The last argument picks the behaviour: an object is followed, while a Vector3 fixes the
    // place.
    const std::int32_t bound = sound->PlaySound(kLong, "G", 0, nullptr, carrier);
    const std::int32_t placed = sound->PlaySound(kLong, "G", 0, nullptr, Vector3(7, 8, 9));
    const std::int32_t plain = sound->PlaySound(kLong, "G");
    ASSERT_TRUE(WaitFor(bound)->success);
    ASSERT_TRUE(WaitFor(placed)->success);
    ASSERT_TRUE(WaitFor(plain)->success);
    EXPECT_EQ(sound->GetSoundAgent(bound)->Position(), Vector3(1, 2, 3));
    EXPECT_EQ(sound->GetSoundAgent(bound)->BindingObject(), carrier);
    EXPECT_EQ(sound->GetSoundAgent(placed)->Position(), Vector3(7, 8, 9));
    EXPECT_EQ(sound->GetSoundAgent(plain)->Position(), Vector3(0, 0, 5));

    carrier->GetTransform()->SetPosition(Vector3(-4, 0, 0));
    // The agent takes up its object's new position when a frame is stepped.
    Frames(1);
    EXPECT_EQ(sound->GetSoundAgent(bound)->Position(), Vector3(-4, 0, 0));
    SceneObject::DestroyImmediate(carrier);
    Frames(1);
    EXPECT_FALSE(sound->IsPlayingSound(bound));  // its object is gone
    EXPECT_TRUE(sound->IsPlayingSound(placed));
    // Assets are counted once however many sounds use them, so two sounds playing one clip give 1.
    EXPECT_EQ(resource->LoadedAssetCount(), 1);  // the others share the long clip
}

TEST_F(SoundComponentTest, DestroyingTheManagerGivesEveryClipBack) {
    sound->AddSoundGroup("G", 2);
    const std::int32_t id = sound->PlaySound(kHalf, "G", 0, Params(0, true));
    ASSERT_TRUE(WaitFor(id)->success);
    sound->PlaySound(kLong, "G");  // still loading when the manager goes
    // These copies keep the C++ objects alive past the manager, so IsNull below tests whether the
    // engine destroyed them, not whether the pointers are empty.
    auto agents = sound->GetSoundGroup("G")->GetAllSoundAgents();
    SceneObject::DestroyImmediate(sound);
    // The second clip finishes loading after its manager is gone, and it too must be given back.
    ASSERT_TRUE(StepUntil([&] { return resource->LoadingAssetCount() == 0; }));
    Frames(1);
    EXPECT_EQ(resource->LoadedAssetCount(), 0);
    for (const auto& a : agents) EXPECT_TRUE(IsNull(a));
}

}  // namespace
}  // namespace vornel::fw::test

/*
 * Checks the native player frame by frame: preparing, the playback clock, end notifications,
 * seeking, errors, source changes and setup from a template. Each test makes a player, calls it,
 * steps fixed frames of 0.125 s and reads both the player and a journal, which records the frame
 * numbers of notifications and the texts of errors. Preparation takes an unpredictable number of
 * frames, so tests wait for its outcome first and count from there. The exact times rely on the
 * clock reading 0 in the frame that reports the preparation.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/video/AudioSource.h"
#include "tests/video/VideoFixture.h"

namespace vornel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

using VideoPlayerTest = VideoTest;

TEST_F(VideoPlayerTest, PreparingReadsTheFileOffTheCallAndReportsInALaterFrame) {
    PlayerJournal journal;
    auto player = MakePlayer(journal, DataFile(kWebm.file));
    // Taken before the call, so that the frame recorded in the journal can be shown to be a later
    // one.
    const std::int32_t callFrame = Time::FrameCount();
    player->Prepare();
    EXPECT_TRUE(player->IsPreparing());
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_THAT(journal.prepared, IsEmpty());
    // Until a preparation succeeds there is no current frame, which reads as -1, and the length
    // reads as 0. Afterwards the frame is 0 even though nothing plays.
    EXPECT_EQ(player->Frame(), -1);
    EXPECT_EQ(player->Length(), 0);

    ASSERT_TRUE(WaitPrepared(journal));
    // WaitPrepared returns for a failure too, so the errors are checked before the facts of the
    // clip.
    ASSERT_THAT(journal.errors, IsEmpty());
    ASSERT_THAT(journal.prepared, SizeIs(1));
    EXPECT_GT(journal.prepared[0], callFrame);
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_FALSE(player->IsPreparing());
    EXPECT_FALSE(player->IsPlaying());  // preparing does not play
    EXPECT_NEAR(player->Length(), kWebm.length, 1e-3);
    EXPECT_EQ(player->Width(), kWebm.width);
    EXPECT_EQ(player->Height(), kWebm.height);
    EXPECT_NEAR(player->FrameRate(), kWebm.frameRate, 1e-3);
    EXPECT_EQ(player->FrameCount(), kWebm.frameCount);
    EXPECT_EQ(player->Frame(), 0);
    ASSERT_NE(player->PreparedClip(), nullptr);
    // The clip is named after its file, without the extension.
    EXPECT_EQ(player->PreparedClip()->Name(), "clip");

    player->Prepare();  // prepared already: nothing new
    Frames(3);
    EXPECT_THAT(journal.prepared, SizeIs(1));
}

TEST_F(VideoPlayerTest, ACallFromInsideAFrameIsAnsweredInTheNextFrame) {
    // The clip source has its facts at hand, so only the frame rule holds the answer back. The probe's object
    // comes first, so its Update runs before the player's in the same frame.
    auto probe = SceneObject::Create("probe")->AddComponent<FrameProbe>();
    PlayerJournal journal;
    auto player = MakePlayer(journal);
    player->SetSource(VideoSource::VideoClip);
    player->SetClip(VideoClip::ReadFile(DataFile(kMp4.file)));
    std::int32_t callFrame = -1;
    probe->onUpdate = [&] {
        // Update runs in every frame; the guard keeps Play to the first one, so callFrame stays
        // that of the only call.
        if (callFrame >= 0) return;
        callFrame = Time::FrameCount();
        player->Play();
        EXPECT_THAT(journal.prepared, IsEmpty()) << "notified inside the call";
    };
    // Call this frame N. The probe calls Play in N, the notification arrives in N + 1 with the
    // time still 0, and N + 2 is the first frame that adds 0.125 s.
    Frames(1);
    EXPECT_EQ(callFrame, Time::FrameCount());
    EXPECT_THAT(journal.prepared, IsEmpty()) << "notified in the frame of the call";
    // Playing is true from the call on, although the preparation has not been reported yet.
    EXPECT_TRUE(player->IsPlaying());
    Frames(1);
    EXPECT_THAT(journal.prepared, ElementsAre(callFrame + 1));
    // A clip source is used as it is: the prepared clip is the very object that was set, not a
    // second reading of the file.
    EXPECT_EQ(player->PreparedClip(), player->Clip());
    EXPECT_EQ(player->GetTime(), 0.0);  // playback counts from the frame after it started
    Frames(1);
    EXPECT_DOUBLE_EQ(player->GetTime(), kFrame);
}

TEST_F(VideoPlayerTest, PlaysForTheTrueLengthAndReachesTheEndOnce) {
    PlayerJournal journal;
    auto player = MakePlayer(journal, DataFile(kMp4.file));  // 2 s: 16 frames of 0.125 s
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    ASSERT_TRUE(WaitPrepared(journal));
    ASSERT_THAT(journal.errors, IsEmpty());
    // The zero point of the clock: n frames after this one, the time is n * 0.125 s.
    const std::int32_t started = journal.prepared[0];
    EXPECT_TRUE(player->IsPlaying());

    // 15 * 0.125 = 1.875 s. The clip has 20 frames in 2 s, so 1.875 * 10 = 18.75 shows frame 18,
    // rounded down.
    Frames(15);
    EXPECT_DOUBLE_EQ(player->GetTime(), 1.875);
    EXPECT_EQ(player->Frame(), 18);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_THAT(journal.ended, IsEmpty());
    // The sixteenth frame reaches 2.0 s and ends the clip. The time stays at the full length,
    // where 2.0 * 10 would give frame 20, so the frame is held at the last index, 19.
    Frames(1);
    EXPECT_THAT(journal.ended, ElementsAre(started + 16));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_DOUBLE_EQ(player->GetTime(), kMp4.length);
    EXPECT_EQ(player->Frame(), kMp4.frameCount - 1);
    // A finished player stays at the end and does not notify again while frames go on.
    Frames(10);
    EXPECT_THAT(journal.ended, SizeIs(1));
    EXPECT_DOUBLE_EQ(player->GetTime(), kMp4.length);

    // Played again, a finished clip starts over without preparing again.
    player->Play();
    // The rewind happens inside Play, before a frame has run.
    EXPECT_EQ(player->GetTime(), 0.0);
    Frames(2);
    EXPECT_DOUBLE_EQ(player->GetTime(), 0.25);
    EXPECT_THAT(journal.prepared, SizeIs(1));
}

TEST_F(VideoPlayerTest, ALoopingPlayerStartsAgainAndNotifiesOncePerPass) {
    PlayerJournal journal;
    auto player = MakePlayer(journal, DataFile(kWebm.file));  // 3 s: 24 frames
    player->SetLooping(true);
    player->Play();
    ASSERT_TRUE(WaitPrepared(journal));
    ASSERT_THAT(journal.errors, IsEmpty());
    const std::int32_t started = journal.prepared[0];

    // 24 * 0.125 = 3.0 s is exactly the length, so the time wraps to 0 rather than resting at 3.0
    // as it does without looping.
    Frames(24);
    EXPECT_THAT(journal.ended, ElementsAre(started + 24));
    EXPECT_EQ(player->GetTime(), 0.0);
    EXPECT_TRUE(player->IsPlaying());
    // Two further passes of 24 frames, then two frames into the fourth: 2 * 0.125 = 0.25 s.
    Frames(48 + 2);
    EXPECT_THAT(journal.ended, ElementsAre(started + 24, started + 48, started + 72));
    EXPECT_DOUBLE_EQ(player->GetTime(), 0.25);
    EXPECT_EQ(player->Frame(), 3);

    // One long frame that passes the end is one pass for the clip's clock: one notification.
    engine->Step(7.0f);
    // The step starts at 0.25 s, and 0.25 + 7 = 7.25 = 2 * 3 + 1.25. The clock crosses the end
    // twice, yet the journal grows by one entry, from three to four, and the remainder is kept as
    // the time.
    EXPECT_THAT(journal.ended, SizeIs(4));
    EXPECT_DOUBLE_EQ(player->GetTime(), 1.25);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, StopGoesBackToTheStartAndPauseKeepsTheTime) {
    PlayerJournal journal;
    auto player = MakePlayer(journal, DataFile(kMp4.file));
    player->Play();
    ASSERT_TRUE(WaitPrepared(journal));
    Frames(4);
    EXPECT_DOUBLE_EQ(player->GetTime(), 0.5);

    player->Pause();
    EXPECT_TRUE(player->IsPaused());
    EXPECT_FALSE(player->IsPlaying());
    // Frames that run while paused add nothing, so the next Play goes on from 0.5 s and four more
    // frames make 1.0 s.
    Frames(4);
    EXPECT_DOUBLE_EQ(player->GetTime(), 0.5);
    player->Play();
    EXPECT_FALSE(player->IsPaused());
    Frames(4);
    EXPECT_DOUBLE_EQ(player->GetTime(), 1.0);

    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsPaused());
    EXPECT_EQ(player->GetTime(), 0.0);
    EXPECT_EQ(player->Frame(), 0);
    // Stop rewinds but keeps what was prepared; the later Play therefore starts without a second
    // notification.
    EXPECT_TRUE(player->IsPrepared());
    Frames(2);
    EXPECT_EQ(player->GetTime(), 0.0);
    player->Play();
    // With the preparation at hand, the first frame after Play already counts.
    Frames(1);
    EXPECT_DOUBLE_EQ(player->GetTime(), kFrame);
    EXPECT_THAT(journal.prepared, SizeIs(1));
    // Stopping is not reaching the end.
    EXPECT_THAT(journal.ended, IsEmpty());
}

TEST_F(VideoPlayerTest, TimeFollowsTheChosenClockAndSpeed) {
    // One clock setting, with the time expected after four frames of playback.
    struct Case {
        const char* what;
        float timeScale;
        bool unscaled;
        float speed;
        double after4Frames;
    };
    // Four frames are 0.5 s of real time. A time scale of 0.5 makes that 0.25 s, the unscaled
    // clock ignores the scale and keeps 0.5 s, and speed 2 gives 1.0 s. A negative speed does not
    // run backwards past the start: the time remains 0.
    const std::vector<Case> cases = {
        {"scaled", 0.5f, false, 1, 0.25},     {"unscaled", 0.5f, true, 1, 0.5},  {"double speed", 1, false, 2, 1.0},
        {"stopped clock", 0, false, 1, 0.0},  {"negative speed", 1, false, -1, 0.0},
    };
    for (const Case& c : cases) {
        PlayerJournal journal;
        auto player = MakePlayer(journal, DataFile(kWebm.file));
        player->SetUseUnscaledTime(c.unscaled);
        player->SetPlaybackSpeed(c.speed);
        player->Play();
        ASSERT_TRUE(WaitPrepared(journal)) << c.what;
        // The scale is changed after the preparation, so it acts on the four measured frames
        // alone, and it is put back to 1 before the next case, because it is global.
        Time::SetTimeScale(c.timeScale);
        Frames(4);
        Time::SetTimeScale(1);
        EXPECT_DOUBLE_EQ(player->GetTime(), c.after4Frames) << c.what;
        // The player goes before the next case, since its handlers write to a journal that ends
        // with this pass of the loop.
        SceneObject::DestroyImmediate(player->GetSceneObject());
    }
}

TEST_F(VideoPlayerTest, SeekingStaysInsideTheClip) {
    PlayerJournal journal;
    auto player = MakePlayer(journal, DataFile(kMp4.file));
    player->SetTime(1.5);  // before preparing the length is unknown: kept
    EXPECT_EQ(player->GetTime(), 1.5);
    player->Prepare();
    ASSERT_TRUE(WaitPrepared(journal));
    // The time chosen before preparing survives it, so playback can start in the middle.
    EXPECT_EQ(player->GetTime(), 1.5);
    // Once the length is known, seeks are clamped to it: 5 becomes 2.0 and -1 becomes 0.
    player->SetTime(5);
    EXPECT_EQ(player->GetTime(), kMp4.length);
    player->SetTime(-1);
    EXPECT_EQ(player->GetTime(), 0.0);
    // Frame 10 of a clip with 10 frames per second starts at 1.0 s, and reading the frame back
    // gives 10 again.
    player->SetFrame(10);
    EXPECT_DOUBLE_EQ(player->GetTime(), 1.0);
    EXPECT_EQ(player->Frame(), 10);

    // Seeking to the end of a playing clip ends it in the next frame.
    player->Play();
    player->SetTime(kMp4.length);
    // The seek itself does not notify; the end is noticed when the next frame advances the clock.
    EXPECT_THAT(journal.ended, IsEmpty());
    Frames(1);
    EXPECT_THAT(journal.ended, SizeIs(1));
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, ABadSourceIsAnErrorInALaterFrameAndNeverACrash) {
    const Bytes mp4 = ReadData(kMp4.file);
    const std::string garbage = WriteFile("garbage.mp4", Bytes(100, 0x5A));
    // The first 300 bytes of a real clip: it begins like a video but breaks off. The data file has
    // to be at least that long.
    const std::string truncated = WriteFile("truncated.mp4", Bytes(mp4.begin(), mp4.begin() + 300));
    const std::string missing = folder + "/missing.mp4";
    // A source that cannot play, with the text that both the error handler and the log must
    // contain.
    struct Case {
        const char* what;
        VideoSource source;
        std::string url;
        std::string message;  // part of the error and the log line
    };
    // The rows cover failures found by opening a file and failures known without any reading, such
    // as having no url. Both kinds must follow the same frame rule.
    const std::vector<Case> cases = {
        {"missing", VideoSource::Url, missing, missing + ": cannot be opened: No such file or directory"},
        {"missing, as a file address", VideoSource::Url, "file://" + missing, missing + ": cannot be opened"},
        {"garbage", VideoSource::Url, garbage, garbage + ": not a readable MP4, MOV or WebM video"},
        {"truncated", VideoSource::Url, truncated, truncated + ": not a readable MP4, MOV or WebM video"},
        {"no url", VideoSource::Url, "", "VideoPlayer \"video\": no url to play"},
        {"other scheme", VideoSource::Url, "rtmp://127.0.0.1/live", "only http and https addresses are supported"},
        {"no clip", VideoSource::VideoClip, "", "VideoPlayer \"video\": no clip to play"},
    };
    for (const Case& c : cases) {
        // The log is shared by the whole test, so it is emptied for the count of exactly one line
        // per case.
        logs.clear();
        PlayerJournal journal;
        auto player = MakePlayer(journal);
        player->SetSource(c.source);
        player->SetUrl(c.url);
        const std::int32_t callFrame = Time::FrameCount();
        player->Play();
        // Even an error that is already certain inside Play is held back until a later frame.
        EXPECT_THAT(journal.errors, IsEmpty()) << c.what;
        ASSERT_TRUE(WaitPrepared(journal)) << c.what;
        ASSERT_THAT(journal.errors, SizeIs(1)) << c.what;
        EXPECT_THAT(journal.errors[0], HasSubstr(c.message)) << c.what;
        EXPECT_GT(journal.errorFrames[0], callFrame) << c.what;
        EXPECT_EQ(CountLogs(LogType::Error, c.message), 1) << c.what;
        EXPECT_THAT(journal.prepared, IsEmpty()) << c.what;
        EXPECT_FALSE(player->IsPrepared()) << c.what;
        // Play had set the player going; the failure takes that back.
        EXPECT_FALSE(player->IsPlaying()) << c.what;
        // A failed preparation is not retried by itself, so no second error turns up.
        Frames(3);
        EXPECT_THAT(journal.errors, SizeIs(1)) << c.what;
        EXPECT_EQ(player->GetTime(), 0.0) << c.what;
        SceneObject::DestroyImmediate(player->GetSceneObject());
    }
}

TEST_F(VideoPlayerTest, AFileThatArrivesLaterPlaysOnTheNextTry) {
    PlayerJournal journal;
    // The path has no extension, so the container has to be recognised from the content.
    const std::string path = folder + "/data/deVideos/intro";
    auto player = MakePlayer(journal, path);
    player->Play();
    ASSERT_TRUE(WaitPrepared(journal));
    ASSERT_THAT(journal.errors, SizeIs(1));
    ASSERT_TRUE(FileUtil::CreateFolders(folder + "/data/deVideos"));
    WriteFile("data/deVideos/intro", ReadData(kMp4.file));
    // The earlier failure does not stick: a new Play opens the path again, and by now the file is
    // there.
    player->Play();
    // The first error is still in the journal, so the wait asks for a preparation or a second
    // error.
    ASSERT_TRUE(StepUntil([&] { return !journal.prepared.empty() || journal.errors.size() > 1; }));
    ASSERT_THAT(journal.errors, SizeIs(1));
    EXPECT_NEAR(player->Length(), kMp4.length, 1e-3);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, ARelativeUrlIsBelowTheContentRoot) {
    const std::string name = "Assets/Game/BuildResources/Videos/intro.bytes";
    // The name is resolved by the same ContentFile that places the file here. The MOV data is
    // stored with the extension ".bytes", so the extension does not decide whether it plays.
    ASSERT_TRUE(FileUtil::CreateFolders(FileUtil::FolderName(Application::ContentFile(name))));
    ASSERT_TRUE(FileUtil::WriteAllBytes(Application::ContentFile(name), ReadData(kMov.file)));
    PlayerJournal journal;
    auto player = MakePlayer(journal, name);
    player->Prepare();
    ASSERT_TRUE(WaitPrepared(journal));
    ASSERT_THAT(journal.errors, IsEmpty());
    EXPECT_NEAR(player->Length(), kMov.length, 1e-3);
    EXPECT_EQ(player->PreparedClip()->Name(), "intro");
}

TEST_F(VideoPlayerTest, ChangingWhatPlaysStopsAndDropsThePreparation) {
    PlayerJournal journal;
    auto player = MakePlayer(journal, DataFile(kMp4.file));
    player->Play();
    ASSERT_TRUE(WaitPrepared(journal));
    Frames(2);
    player->SetClip(VideoClip::ReadFile(DataFile(kMov.file)));  // not the source: nothing changes
    EXPECT_TRUE(player->IsPlaying());
    // The url is the active source, so changing it stops playback, rewinds and drops the prepared
    // clip at once, without waiting for a frame.
    player->SetUrl(DataFile(kWebm.file));
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->GetTime(), 0.0);
    player->Play();
    // The journal keeps the first preparation, so the waits here and below count entries: two for
    // the new url, three for the clip.
    ASSERT_TRUE(StepUntil([&] { return journal.prepared.size() == 2; }));
    EXPECT_NEAR(player->Length(), kWebm.length, 1e-3);
    player->SetSource(VideoSource::VideoClip);
    EXPECT_FALSE(player->IsPrepared());
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return journal.prepared.size() == 3; }));
    // The clip set earlier, while the url was active, was remembered and plays now that the source
    // is switched.
    EXPECT_NEAR(player->Length(), kMov.length, 1e-3);
    EXPECT_THAT(journal.errors, IsEmpty());
}

TEST_F(VideoPlayerTest, StoppingOrDestroyingAPreparingPlayerDropsTheOutcome) {
    PlayerJournal journal;
    auto player = MakePlayer(journal, DataFile(kMp4.file));
    player->Play();
    // Stop during a preparation cancels the wish to play as well as the pending notification.
    player->Stop();
    EXPECT_FALSE(player->IsPreparing());
    EXPECT_FALSE(player->IsPlaying());
    // Gives a late result some frames in which it could wrongly be reported.
    Frames(5);
    EXPECT_THAT(journal.prepared, IsEmpty());

    player->Play();
    // The player is destroyed while its preparation is pending; neither handler may be called
    // afterwards.
    SceneObject::DestroyImmediate(player->GetSceneObject());
    Frames(5);
    EXPECT_THAT(journal.prepared, IsEmpty());
    EXPECT_THAT(journal.errors, IsEmpty());

    // Releasing the last holder while its worker runs lets the worker go; it never aborts the process.
    auto loose = std::make_shared<VideoPlayer>();
    // This player belongs to no scene object, so the pointer is what holds it and reset() can
    // release it straight after Prepare.
    loose->SetSource(VideoSource::Url);
    loose->SetUrl(DataFile(kWebm.file));
    loose->Prepare();
    loose.reset();
}

// The automatic start happens in the player's first frame and reads the settings of that moment,
// so code may set them after adding the component.
TEST_F(VideoPlayerTest, PlayOnAwakePlaysAtStartWhenThereIsSomethingToPlay) {
    struct Case {
        const char* what;
        bool playOnAwake;
        std::string url;
        bool plays;
    };
    const std::vector<Case> cases = {
        {"on, with a url", true, DataFile(kMp4.file), true},
        {"off", false, DataFile(kMp4.file), false},
        {"on, nothing to play", true, "", false},
    };
    for (const Case& c : cases) {
        logs.clear();
        // Set up right after adding, as code does; Start comes in the next frame.
        auto player = SceneObject::Create("video")->AddComponent<VideoPlayer>();
        player->SetSource(VideoSource::Url);
        player->SetUrl(c.url);
        player->SetPlayOnAwake(c.playOnAwake);
        EXPECT_FALSE(player->IsPlaying()) << c.what;
        // Before this frame nothing plays, whatever the flag says.
        Frames(1);
        EXPECT_EQ(player->IsPlaying(), c.plays) << c.what;
        if (c.plays) {
            EXPECT_TRUE(StepUntil([&] { return player->IsPrepared(); })) << c.what;
        } else {
            Frames(3);
            EXPECT_FALSE(player->IsPreparing()) << c.what;
        }
        // Having nothing to play is silent here, unlike an explicit Play without a url, which
        // reports an error.
        EXPECT_EQ(CountLogs(LogType::Error, ""), 0) << c.what;
        SceneObject::DestroyImmediate(player->GetSceneObject());
    }
}

TEST_F(VideoPlayerTest, ATemplateSetsUpAPlayerThatPlaysItself) {
    // The raw string is closed around the file path and reopened after it; the quotes that enclose
    // the url in the JSON belong to the two raw parts. Enum fields are given by name.
    const std::string json = R"({"name": "VideoHost", "components": [
        {"type": "AudioSource", "fields": {"volume": 0.5}},
        {"type": "VideoPlayer", "fields": {"source": "Url", "url": ")" +
                             DataFile(kMp4.file) + R"(", "isLooping": true, "playbackSpeed": 2,
            "audioOutputMode": "AudioSource", "controlledAudioTrackCount": 1, "renderMode": "RenderTexture"}}]})";
    auto host = ObjectTemplate::Parse(json, "Assets/Game/BuildResources/UI/Prefabs/VideoHost.tpl")->Instantiate();
    auto player = host->GetComponent<VideoPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Source(), VideoSource::Url);
    EXPECT_TRUE(player->IsLooping());
    EXPECT_EQ(player->PlaybackSpeed(), 2.0f);
    EXPECT_EQ(player->AudioOutputMode(), VideoAudioOutputMode::AudioSource);
    EXPECT_EQ(player->ControlledAudioTrackCount(), 1);
    EXPECT_EQ(player->RenderMode(), VideoRenderMode::RenderTexture);
    EXPECT_FLOAT_EQ(host->GetComponent<AudioSource>()->Volume(), 0.5f);
    ASSERT_TRUE(StepUntil([&] { return player->IsPrepared(); }));
    // Neither the template nor the test asks for playback, so this shows that playing on awake is
    // the default.
    EXPECT_TRUE(player->IsPlaying());
    Frames(8);  // 1 s at double speed: once round the 2 s clip
    // 8 * 0.125 * 2 = 2.0 s, the full length, which looping turns into 0.
    EXPECT_EQ(player->GetTime(), 0.0);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, AudioTracksAndTargetsAreStateTheHeadlessEngineKeeps) {
    PlayerJournal journal;
    auto player = MakePlayer(journal);
    auto source = player->GetSceneObject()->AddComponent<AudioSource>();
    player->SetAudioOutputMode(VideoAudioOutputMode::AudioSource);
    player->SetControlledAudioTrackCount(1);
    // A controlled track starts out enabled.
    EXPECT_TRUE(player->IsAudioTrackEnabled(0));
    player->EnableAudioTrack(0, false);
    EXPECT_FALSE(player->IsAudioTrackEnabled(0));
    player->EnableAudioTrack(0, true);
    player->SetTargetAudioSource(0, source);
    EXPECT_EQ(player->GetTargetAudioSource(0), source);
    // A track without a target answers null instead of failing.
    EXPECT_EQ(player->GetTargetAudioSource(1), nullptr);
    // The volume is clamped, so 3 is stored as 1.
    source->SetVolume(3);
    EXPECT_EQ(source->Volume(), 1.0f);

    // Each of these three calls passes a value out of range. Each logs one error and changes
    // nothing, so the track count is still 1 afterwards.
    player->SetTargetAudioSource(VideoPlayer::kMaxAudioTracks, source);
    player->EnableAudioTrack(-1, false);
    player->SetControlledAudioTrackCount(VideoPlayer::kMaxAudioTracks + 1);
    EXPECT_EQ(CountLogs(LogType::Error, "is outside"), 3);
    EXPECT_EQ(player->ControlledAudioTrackCount(), 1);
    EXPECT_FALSE(player->IsAudioTrackEnabled(-1));

    // The target is not owned: a destroyed source reads as none.
    SceneObject::DestroyImmediate(source);
    EXPECT_EQ(player->GetTargetAudioSource(0), nullptr);
}

}  // namespace
}  // namespace vornel::test

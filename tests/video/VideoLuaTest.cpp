/*
 * Drives the video player from Lua scripts and checks that properties, enums, events and errors
 * look the same from there. A script chunk leaves its objects in Lua globals; C++ then steps
 * engine frames and reads those globals back through short expressions. The Lua state and the
 * engine share object lifetimes, so setup and teardown order matters.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>

#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaState.h"
#include "tests/video/VideoFixture.h"

namespace vornel::test {
namespace {

using ::testing::HasSubstr;

class VideoLuaTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        lua = std::make_unique<lua::LuaState>();
        lua->ExposeTypes();
        lua->SetGlobal("mp4", Any(DataFile(kMp4.file)));
        lua->SetGlobal("missing", Any(folder + "/missing.webm"));
    }
    void TearDown() override {
        // Handlers hold Lua functions: the objects go before the Lua state.
        engine.reset();
        lua.reset();
        VideoTest::TearDown();
    }
    // Prefixing "return " turns the expression into a chunk with a result. The first result is
    // taken unconditionally, so the expression must yield a value; nil counts as one.
    Any Eval(const std::string& expression) { return lua->DoString("return " + expression, "eval").front(); }
    // Re-evaluates the Lua condition as frames go by, so the condition can only read globals, not
    // locals of an earlier chunk.
    bool LuaStepUntil(const std::string& condition) {
        return StepUntil([&] { return Eval(condition).AsBool(); });
    }

    std::unique_ptr<lua::LuaState> lua;
};

TEST_F(VideoLuaTest, ScriptsPlayAVideoAndHearItsNotifications) {
    // host, player and events are globals on purpose: the later chunks and Eval calls need them,
    // while dropped and id end with this chunk. A handler can be removed by its function or by the
    // id that Add returned, and removing the same id twice yields false.
    lua->DoString(R"(
        host = SceneObject("VideoHost")
        SceneObject.KeepAcrossScenes(host)
        audio = host:AddComponent("AudioSource")
        player = host:AddComponent("VideoPlayer")
        player.playOnAwake = false
        player.source = VideoSource.Url
        player.url = mp4
        player.audioOutputMode = VideoAudioOutputMode.AudioSource
        player.controlledAudioTrackCount = 1
        player:EnableAudioTrack(0, true)
        player:SetTargetAudioSource(0, audio)
        player.renderMode = VideoRenderMode.RenderTexture
        player.targetTexture = RenderTexture(64, 48, 24)
        assert(player:GetTargetAudioSource(0) == audio and player:IsAudioTrackEnabled(0))
        assert(player.targetTexture.width == 64 and player.targetTexture.depth == 24)
        assert(player.frame == -1 and not player.isPrepared)

        events = {}
        player.prepareCompleted:Add(function(p) events[#events + 1] = "prepared " .. p.length end)
        player.loopPointReached:Add(function(p) events[#events + 1] = "end " .. p.time end)
        local dropped = function() events[#events + 1] = "dropped" end
        player.prepareCompleted:Add(dropped)
        local id = player.errorReceived:Add(dropped)
        assert(player.prepareCompleted:Remove(dropped) and player.errorReceived:Remove(id))
        assert(not player.errorReceived:Remove(id))
        assert(player.prepareCompleted.count == 1 and player.errorReceived.count == 0)
        player:Play()
        assert(player.isPlaying and #events == 0)
    )",
                  "setup");
    ASSERT_TRUE(LuaStepUntil("#events > 0"));
    EXPECT_EQ(Eval("events[1]").AsString(), "prepared 2.0");
    // The source is a url, so the clip property stays nil; what was read from the url shows up as
    // preparedClip.
    EXPECT_EQ(Eval("player.clip"), Any());
    EXPECT_EQ(Eval("player.preparedClip.frameCount").AsInt(), kMp4.frameCount);
    // The wait ended in the frame of the notification, with the time at 0. Sixteen frames of 0.125
    // s then make exactly the 2 s of the clip.
    Frames(16);
    // Two entries, "prepared" and "end", also prove that the removed handlers stayed silent.
    EXPECT_EQ(Eval("#events").AsInt(), 2);
    EXPECT_EQ(Eval("events[2]").AsString(), "end 2.0");
    // No frame runs inside this chunk, so each assert sees the immediate effect of the call before
    // it. Frame 19 is the last of 20, and Stop rewinds but keeps the preparation.
    lua->DoString(R"(
        assert(not player.isPlaying and player.frame == 19)
        player.isLooping = true
        player.playbackSpeed = 4
        player:Play()
        player.time = 1
        assert(player.time == 1)
        player:Stop()
        assert(player.time == 0 and player.isPrepared)
        player.targetTexture:Release()
        player.targetTexture = nil
        assert(player.targetTexture == nil)
    )",
                  "controls");
}

TEST_F(VideoLuaTest, ScriptsHearErrorsWithTheMessage) {
    lua->DoString(R"(
        player = SceneObject("v"):AddComponent("VideoPlayer")
        player.source = VideoSource.Url
        player.url = missing
        player.errorReceived:Add(function(p, message) failed = message; who = p end)
        player:Prepare()
    )",
                  "setup");
    // failed stays nil until the handler assigns it.
    ASSERT_TRUE(LuaStepUntil("failed ~= nil"));
    EXPECT_THAT(Eval("failed").AsString(), HasSubstr(folder + "/missing.webm: cannot be opened"));
    EXPECT_TRUE(Eval("who == player").AsBool());
    // A value that is not a function is refused at Add, not later when the event fires.
    EXPECT_THROW(lua->DoString("player.prepareCompleted:Add(42)", "bad"), lua::LuaError);
}

}  // namespace
}  // namespace vornel::test

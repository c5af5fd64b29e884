/*
 * Runs the sound manager through its Lua binding, with the fixture's engine and silent clips
 * underneath. The scripts start sounds and keep the ids in globals, event handlers copy each
 * outcome into the Lua table `got` under its serial id, and later scripts read it from there. This
 * checks that overloads, object identity, user data and errors survive the way between C++ and
 * Lua.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/SceneObject.h"
#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaState.h"
#include "tests/sound_manager/SoundFixture.h"

namespace vornel::fw::test {
namespace {

class SoundLuaTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // Comes after the base SetUp, which creates the sound manager exposed here and the event
        // component subscribed to below.
        lua = std::make_unique<lua::LuaState>();
        lua->ExposeTypes();
        lua->SetGlobal("Sound", Any(sound));
        lua->SetGlobal("half", Any(std::string(kHalf)));
        lua->SetGlobal("long", Any(std::string(kLong)));
        lua->DoString("got = {}", "setup");
        // Runs beside the fixture's own handler. The fields are copied into `got` during delivery
        // because the record is cleared afterwards, so keeping `rec` itself would lose them.
        events->Subscribe(PlaySoundSuccessEventArgs::EventId(), [this](auto, std::shared_ptr<GameEventArgs> e) {
            lua->SetGlobal("rec", Any(e));
            lua->DoString(
                "got[rec.SerialId] = {ok = true, agent = rec.SoundAgent, name = rec.SoundAssetName, "
                "ud = rec.UserData}",
                "handler");
        });
        events->Subscribe(PlaySoundFailureEventArgs::EventId(), [this](auto, std::shared_ptr<GameEventArgs> e) {
            lua->SetGlobal("rec", Any(e));
            lua->DoString(
                "got[rec.SerialId] = {ok = false, code = rec.ErrorCode, group = rec.SoundGroupName, "
                "params = rec.PlaySoundParams, ud = rec.UserData}",
                "handler");
        });
    }
    void TearDown() override {
        // The handlers reach the Lua state through this fixture, so the engine side is torn down
        // while the state still exists.
        SoundFixture::TearDown();
        lua.reset();
    }
    // `ids` is Lua source, a list of expressions set into a table constructor, and the result is
    // true once each has an entry in `got`. ipairs stops at the first nil, so an expression that
    // gives nil would hide those after it.
    bool Arrived(const std::string& ids) {
        return lua
            ->DoString("for _, id in ipairs({" + ids + "}) do if not got[id] then return false end end return true",
                       "wait")
            .front()
            .AsBool();
    }

    std::unique_ptr<lua::LuaState> lua;
};

TEST_F(SoundLuaTest, ScriptsPlayQueryAndStopSounds) {
    // The third argument is told apart by type: a number is the priority, a PlaySoundParams the
    // settings, and a plain table the user data. Eight ids come back but only seven sounds are
    // loading, as the unknown group "Nope" starts no load. `params`, `data`, `carrier` and `ids`
    // are globals because the next script needs them.
    lua->DoString(R"(
        assert(Sound:AddSoundGroup("EffectMusic", true, false, 0.3, 10))
        assert(Sound:AddSoundGroup("Voice", 1))
        assert(not Sound:AddSoundGroup("Voice", 1))
        local g = Sound:GetSoundGroup("EffectMusic")
        assert(g.Name == "EffectMusic" and g.AvoidBeingReplacedBySamePriority and g.SoundAgentCount == 10)
        assert(math.abs(g.Volume - 0.3) < 1e-6 and not g.Mute)
        assert(Sound:HasSoundGroup("Voice") and Sound:GetAllSoundGroups().Count == 2 and Sound.SoundGroupCount == 2)

        params = PlaySoundParams()
        assert(params.VolumeInSoundGroup == 1 and params.Pitch == 1 and params.MaxDistance == 100 and not params.Loop)
        params.Loop = true
        params.SpatialBlend = 1
        params.MaxDistance = 3
        data = {tag = "t"}
        carrier = SceneObject("carrier")
        ids = {
            Sound:PlaySound(half, "EffectMusic"),
            Sound:PlaySound(half, "EffectMusic", 5),
            Sound:PlaySound(half, "EffectMusic", params),
            Sound:PlaySound(half, "EffectMusic", data),
            Sound:PlaySound(half, "EffectMusic", 0, params, data),
            Sound:PlaySound(long, "EffectMusic", 0, params, Vector3(1, 2, 3)),
            Sound:PlaySound(long, "EffectMusic", 0, PlaySoundParams.Create(), carrier, "bound"),
            Sound:PlaySound(half, "Nope", 0, params, nil, "no group"),
        }
        assert(#ids == 8 and Sound:IsLoadingSound(ids[1]) and Sound:GetAllLoadingSoundSerialIds().Count == 7)
    )",
                  "test");
    ASSERT_TRUE(StepUntil([&] { return Arrived("ids[1], ids[2], ids[3], ids[4], ids[5], ids[6], ids[7], ids[8]"); }));
    // rawequal demands the same Lua object, so tables, params and the carrier must come back as
    // themselves and not as equal copies. Volumes are compared with a tolerance because 0.3 is not
    // exact as a float. Sounds 3 and 5 loop, so they still play here however long the wait took.
    // The fading stop of sound 5 is cut short by StopAllLoadedSounds, which leaves nothing
    // playing.
    lua->DoString(R"(
        for i = 1, 7 do assert(got[ids[i]].ok, "sound " .. i) end
        assert(rawequal(got[ids[4]].ud, data) and rawequal(got[ids[5]].ud, data))
        assert(got[ids[1]].ud == nil and got[ids[7]].ud == "bound")
        local a = got[ids[5]].agent
        assert(a.SerialId == ids[5] and a.Loop and a.SpatialBlend == 1 and a.MaxDistance == 3)
        assert(a.Length == 0.5 and a.AudioClip.name == "half" and a.AudioClip.frequency == 8000)
        assert(a.SoundGroup.Name == "EffectMusic" and math.abs(a.Volume - 0.3) < 1e-6 and a.IsPlaying)
        assert(not got[ids[1]].agent.Loop)
        assert(got[ids[6]].agent.Position == Vector3(1, 2, 3))
        assert(rawequal(got[ids[7]].agent.BindingObject, carrier))

        local failed = got[ids[8]]
        assert(not failed.ok and failed.code == PlaySoundErrorCode.SoundGroupNotExist and failed.group == "Nope")
        assert(rawequal(failed.params, params) and failed.ud == "no group")

        assert(Sound:IsPlayingSound(ids[3]) and rawequal(Sound:GetSoundAgent(ids[3]), got[ids[3]].agent))
        assert(Sound:PauseSound(ids[3]) and got[ids[3]].agent.IsPaused and Sound:ResumeSound(ids[3], 0.5))
        assert(Sound:StopSound(ids[3]) and not Sound:StopSound(ids[3]))
        assert(Sound:StopSound(ids[5], 0.25))
        Sound:StopAllLoadedSounds()
        assert(Sound:GetAllPlayingSoundSerialIds().Count == 0)
        Sound:StopAllLoadingSounds()
    )",
                  "test");
    EXPECT_EQ(resource->LoadedAssetCount(), 0);
}

TEST_F(SoundLuaTest, MisuseRaisesLuaErrors) {
    try {
        // The group name is missing, so no overload fits. ADD_FAILURE is reached only if the call
        // raises nothing.
        lua->DoString("Sound:PlaySound(half)", "test");
        ADD_FAILURE();
    } catch (const lua::LuaError& e) {
        // The error has to name the method, so a script's author can tell which call was wrong.
        EXPECT_NE(e.Message().find("PlaySound"), std::string::npos) << e.Message();
    }
    // Not on a scene object, so AddSoundGroup throws in C++; the script must see that as a Lua
    // error with the message kept.
    auto loose = std::make_shared<SoundComponent>();
    lua->SetGlobal("loose", Any(loose));
    try {
        lua->DoString("loose:AddSoundGroup('G', 1)", "test");
        ADD_FAILURE();
    } catch (const lua::LuaError& e) {
        EXPECT_NE(e.Message().find("the sound manager is not on a scene object"), std::string::npos) << e.Message();
    }
}

}  // namespace
}  // namespace vornel::fw::test

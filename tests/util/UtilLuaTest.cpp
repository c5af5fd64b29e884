/*
 * Runs Lua snippets against the utility classes that scripts use (tweens, colour, text and maths
 * helpers, screenshots) and checks the values that come back, so both the helpers and their script
 * bindings are exercised. Each test passes a chunk to Run, steps the engine with Frames where time
 * matters, and then compares the returned values or the engine state in C++. Globals set by one
 * chunk are read by a later Run in the same test, so the two share one Lua state.
 */
#include <gmock/gmock.h>

#include "platform/core/FileUtil.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/luabind/LuaError.h"
#include "src/app/ClientApp.h"
#include "src/app/TimerComponent.h"
#include "tests/util/UtilFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::HasSubstr;

class UtilLuaTest : public UtilTest {
protected:
    // A chunk that raises nothing yields the text "no error", so a case that wrongly succeeds
    // fails the substring match with a readable message.
    std::string ErrorOf(const std::string& code) {
        try {
            Run(code);
        } catch (const lua::LuaError& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(UtilLuaTest, TweensReportToScriptFunctionsAndSurviveTheirErrors) {
    Run(R"(
        seen, done = {}, 0
        TweenUtility.TweenFloatValue(0, function(v) seen[#seen + 1] = v end, 1, 1, function() done = done + 1 end)
        TweenUtility.TweenFloatValue(0, function(v) if v > 0.25 then error("bad step") end end, 1, 1)
        mover = SceneObject.Create("mover").transform
        handles = {}
        move = TweenUtility.TweenMove(mover, function(t) handles[#handles + 1] = t end, Vector3(10, 0, 0), 5)
        TweenUtility.TweenJump(SceneObject.Create("jumper").transform, Vector3(0, 0, 2), 1, 1, 0.5)
        ints = {}
        TweenUtility.SetUpdate(TweenUtility.TweenIntValue(0, function(v) ints[#ints + 1] = v end, 10, 1, nil), true)
    )");
    // Twenty frames of 0.1 s make 2 s, twice the length of the one-second tweens. The move covers
    // 10 units in that time, which fits its last argument 5 being a speed (10 / 5 = 2 s) and not a
    // duration.
    Frames(20);
    auto r = Run("return #seen, seen[5], done, rawequal(handles[1], move), mover.position.x, ints[#ints], "
                 "math.type(ints[1]), SceneObject.Find('jumper').transform.position.z");
    // One second in steps of 0.1 s gives ten reports, and the completion function runs once
    // although frames go on for another second.
    EXPECT_EQ(r[0], Any(10));
    // Lua arrays start at 1, so seen[5] is the fifth report: 5 * 0.1 = 0.5, with a tolerance for
    // rounding.
    EXPECT_NEAR(r[1].AsFloat(), 0.5, 1e-4);
    EXPECT_EQ(r[2], Any(1));
    // rawequal skips any __eq metamethod, so the callback must receive the very same Lua object
    // that TweenMove returned.
    EXPECT_EQ(r[3], Any(true));
    EXPECT_NEAR(r[4].AsFloat(), 10, 1e-4);
    EXPECT_EQ(r[5], Any(10));
    EXPECT_EQ(r[6], Any("integer"));
    EXPECT_NEAR(r[7].AsFloat(), 2, 1e-4);
    // The failing callback was logged with its place on every step it failed, and its tween ran to the end.
    int failures = 0;
    for (const auto& l : log) failures += l.find("bad step") != std::string::npos && l.find("test\"]:4:") != std::string::npos;
    EXPECT_EQ(failures, 8);  // the steps at 0.3 to 1.0
}

TEST_F(UtilLuaTest, FadeAwayReturnsAnArrayOfTweens) {
    auto model = SceneObject::Create("model");
    // Two of the three materials have _DissolveAmount, hence the expected count of 2; the one
    // without it gets no tween. An object with no renderer gives an empty array instead of nil.
    model->AddComponent<MeshRenderer>()->SetSharedMaterials(
        {MaterialWith("a", {"_DissolveAmount"}), MaterialWith("b", {}), MaterialWith("c", {"_DissolveAmount"})});
    auto r = Run(R"(
        local model = SceneObject.Find("model")
        local tweens = TweenUtility.FadeAway(model, 1, Color32(255, 0, 0, 255), nil)
        local empty = TweenUtility.FadeAway(SceneObject.Create("bare"), 1, Color32(0, 0, 0, 255))
        return tweens.Count, tweens[0]:IsActive(), #empty
    )");
    EXPECT_EQ(r, (std::vector<Any>{Any(2), Any(true), Any(0)}));
}

TEST_F(UtilLuaTest, HelpersAsScriptsCallThem) {
    auto r = Run(R"(
        local root = SceneObject.Create("root")
        local hidden = SceneObject.Create("hidden", root.transform)
        hidden:SetActive(false)
        local c = ColorUtility.HexToColor("#FF000080")
        return EngineExtension.FindName(root, "hidden") == hidden, EngineExtension.IsNull(nil),
            EngineExtension.GetAnimationLength(root, "idle"), c.r, c.a,
            MathUtillty.GetSizeString(1025), #MathUtillty.GetRandomString(4, true, false, false, false, ""),
            MathUtillty.GetRandomString(0, true, false, false, false, ""),
            StringUtility.GetStringLength("a中b"), StringUtility.GetOneChar("a中b", 1),
            StringUtility.CheckStringTypeByUnicode(StringUtility.GetOneChar("a中b", 1), 0x4e00, 0x9fa5),
            StringUtility.GetSubString("a中b", 1, 2)
    )");
    // The child is found although it is inactive.
    EXPECT_EQ(r[0], Any(true));
    EXPECT_EQ(r[1], Any(true));
    // An object with no animation answers -1 as its length.
    EXPECT_EQ(r[2], Any(-1.0));
    EXPECT_NEAR(r[3].AsFloat(), 1, 1e-6);
    // The last two hex digits are alpha: 0x80 is 128, so 128 / 255.
    EXPECT_NEAR(r[4].AsFloat(), 128.0 / 255.0, 1e-6);
    // 1025 / 1024 is 1.00098, shown with three decimals.
    EXPECT_EQ(r[5], Any("1.001KB"));
    EXPECT_EQ(r[6], Any(4));
    EXPECT_EQ(r[7], Any());
    // The middle character takes three bytes in UTF-8, so a length of 3 shows that characters are
    // counted, not bytes. Indices start at 0: index 1 is U+4E2D, which lies inside the range
    // 0x4e00 to 0x9fa5.
    EXPECT_EQ(r[8], Any(3));
    EXPECT_EQ(r[9], Any(0x4e2d));
    EXPECT_EQ(r[10], Any(true));
    EXPECT_EQ(r[11], Any("中b"));
}

TEST_F(UtilLuaTest, BadInputIsALuaErrorNamingTheOperation) {
    // Each code is paired with a part of the message it must raise. Valid indices into 'abc' are 0
    // to 2, so 3 is the first one refused. The doubled backslash leaves the escape to Lua, which
    // turns it into the single byte 0xff.
    const std::pair<const char*, const char*> cases[] = {
        {"ColorUtility.HexToColor('#12')", "HexToColor"},
        {"ColorUtility.HexToColor('zz0000')", "not a colour"},
        {"MathUtillty.GetRandomString(2, false, false, false, false, '')", "non-empty character set"},
        {"StringUtility.GetOneChar('abc', 3)", "outside a text of 3 units"},
        {"StringUtility.GetSubString('abc', 2, 5)", "GetSubString"},
        {"StringUtility.GetStringLength('\\xff')", "not valid UTF-8"},
    };
    for (const auto& [code, part] : cases) EXPECT_THAT(ErrorOf(code), HasSubstr(part)) << code;
}

TEST_F(UtilLuaTest, PlayColorResetsAfterItsDelayOnTheGameTimeWheel) {
    auto timer = SceneObject::Create("timers")->AddComponent<TimerComponent>();
    // PlayColor gets its delayed reset through this static timer holder, so it is filled before
    // the script runs and emptied at the end.
    ClientApp::Timer.Fill(timer);
    auto model = SceneObject::Create("model");
    auto renderer = model->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(MaterialWith("hit", {"_Value"}, {"_Hitcolor"}));
    Run("ColorUtility.PlayColor(SceneObject.Find('model'), '#FFFFFF', 0.6, 150)");
    // The value is set during the call itself, before any frame has run.
    EXPECT_FLOAT_EQ(renderer->PropertyBlock().GetFloat("_Value"), 0.6f);
    Time::SetTimeScale(0.5f);  // game time: 50 ms per frame of 0.1 s
    // Two frames make 100 ms of game time, short of the 150 ms delay; two more make 200 ms, and
    // the value is back at 0.
    Frames(2);
    EXPECT_FLOAT_EQ(renderer->PropertyBlock().GetFloat("_Value"), 0.6f);
    Frames(2);
    EXPECT_FLOAT_EQ(renderer->PropertyBlock().GetFloat("_Value"), 0);
    // The time scale and the timer holder are static, so they are put back for the tests that
    // follow.
    Time::SetTimeScale(1);
    ClientApp::Timer.Reset();
}

TEST_F(UtilLuaTest, ScreenshotsAndSoundsFromScripts) {
    auto r = Run(R"(
        local t = Texture2D(4, 4)
        local turned = ScreenShot.RotateTexture(t, 90)
        local stamped = ScreenShot.AddLogo(t, Texture2D(1, 1), 0, "x.png")
        return turned.width, rawequal(stamped, t), ScreenShot.CreateTexture2D("nothing")
    )");
    // AddLogo hands back the texture it was given and also writes the picture under the persistent
    // data folder. An unknown name gives nil.
    EXPECT_EQ(r, (std::vector<Any>{Any(4), Any(true), Any()}));
    EXPECT_TRUE(FileUtil::IsFile(folder + "/persistent/x.png"));
    auto delay = Run("local o = SceneObject.Create('d') local d = o:AddComponent('Delay') return d.delayTime");
    EXPECT_EQ(delay, (std::vector<Any>{Any(1.0)}));
}

}  // namespace
}  // namespace vornel::game::test

/*
 * Runs tween scripts inside a Lua state and checks the results from the C++ side. Run executes a
 * chunk and returns its results as Any values, and Journal reads the Lua table that callbacks made
 * by note fill in. Scripts create the tweens, Frames moves them in steps of 0.1 seconds, and
 * globals set by one chunk are read by the next. Live tweens hold Lua functions, so they have to
 * be gone before the state is.
 */
#include <gmock/gmock.h>

#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaState.h"
#include "tests/tween/TweenTestSupport.h"

namespace vornel::tween::test {
namespace {

using ::testing::HasSubstr;

class LuaTweenTest : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        lua = std::make_unique<lua::LuaState>();
        lua->ExposeTypes();
        // Run needs the state, so the helpers are defined last. note returns a function, which
        // lets each callback carry its own text.
        Run("journal = {} function note(text) return function() journal[#journal + 1] = text end end");
    }
    void TearDown() override {
        TweenManager::Instance().KillAll();  // drop the Lua callbacks before the machine goes
        lua.reset();
        TweenTest::TearDown();
    }

    // The chunk name becomes part of Lua error messages, and the last test searches the log for
    // it.
    std::vector<Any> Run(const std::string& code) { return lua->DoString(code, "test"); }
    std::string Journal() { return Run("return table.concat(journal, ',')")[0].AsString(); }

    std::unique_ptr<lua::LuaState> lua;
};

TEST_F(LuaTweenTest, TransformTweensChainSettingsAndCallbacks) {
    auto r = Run(R"(
        mover = SceneObject.Create("mover").transform
        local t = mover:MoveTo(Vector3(4, 0, 0), 2)
        local same = t:WithSpeedBased():WithEase(Ease.Linear):WhenStarted(note("start")):WhenCompleted(note("done"))
        jump = SceneObject.Create("jumper").transform:JumpTo(Vector3(0, 0, 2), 1, 2, 1)
        return rawequal(t, same), t:Duration(), t:IsPlaying(), Ease.OutBack, Tween.LoopMode.Yoyo
    )");
    // 4 units at a speed of 2 make 2.0 seconds. The enums reach Lua as plain integers, so this
    // line depends on their numeric values.
    EXPECT_EQ(r, (std::vector<Any>{Any(true), Any(2.0), Any(true), Any(23), Any(1)}));
    // Stops at 1.9 seconds, one frame short of the end, so that completion shows up on the next
    // frame alone.
    Frames(19);
    EXPECT_EQ(Journal(), "start");
    Frames(1);
    EXPECT_EQ(Journal(), "start,done");
    r = Run("return mover.position.x, jump:IsActive(), SceneObject.Find('jumper').transform.position.z");
    EXPECT_EQ(r, (std::vector<Any>{Any(4.0), Any(false), Any(2.0)}));
}

TEST_F(LuaTweenTest, ValueTweensTakeLuaGettersSettersAndCurves) {
    Run(R"(
        value, seen = 0, {}
        Tween.Float(function() return value end, function(v) value = v end, 10, 1)
            :WithEase(Ease.InQuad):WithLoops(2, Tween.LoopMode.Yoyo):WhenLoopCompleted(note("loop"))
        Tween.IntBetween(0, 100, 1, function(v) seen[#seen + 1] = v end):WithCurve(function(t) return t * t * t end)
        colour = Color(0, 0, 0, 1)
        Tween.ColorBetween(Color(0, 0, 0, 1), Color(1, 1, 1, 1), 1, function(c) colour = c end):WithEase(Ease.Linear)
    )");
    Frames(5);
    auto r = Run("return value, seen[#seen], math.type(seen[#seen]), colour.r");
    EXPECT_NEAR(r[0].AsFloat(), 2.5, 1e-4);
    EXPECT_EQ(r[1], Any(13));  // 100 * 0.5^3, rounded
    EXPECT_EQ(r[2], Any("integer"));
    EXPECT_NEAR(r[3].AsFloat(), 0.5, 1e-5);
    // Twelve frames in all make 1.2 seconds: one loop is complete and the second is 0.2 seconds
    // into its way back. The integer tween ended at one second and keeps its last value.
    Frames(7);
    EXPECT_EQ(Journal(), "loop");
    r = Run("return value, seen[#seen]");
    EXPECT_NEAR(r[0].AsFloat(), 6.4, 1e-4);  // running back: the way out mirrored, 10 * 0.8^2
    EXPECT_EQ(r[1], Any(100));
}

TEST_F(LuaTweenTest, SequencesFromLua) {
    Run(R"(
        local a = SceneObject.Create("a").transform
        seq = Sequence()
        seq:Append(a:MoveTo(Vector3(1, 0, 0), 1):WithEase(Ease.Linear))
           :AppendCallback(note("half"))
           :Join(a:ScaleTo(Vector3(2, 2, 2), 0.5):WithEase(Ease.Linear))
           :AppendInterval(0.5)
           :InsertCallback(0, note("begin"))
           :WhenCompleted(note("end"))
        obj = a
    )");
    // The joined scale starts with the move and is shorter, so only the move and the interval
    // count: 1 + 0.5 seconds.
    auto r = Run("return seq:Duration(), seq.stepCount, seq:IsNested()");
    // The scale joins the move (the step appended last), then the interval follows.
    EXPECT_EQ(r, (std::vector<Any>{Any(1.5), Any(4), Any(false)}));
    Frames(10);
    // The begin callback was inserted last but sits at time 0, so it runs before half, which waits
    // for the end of the move.
    EXPECT_EQ(Journal(), "begin,half");
    r = Run("return obj.localScale.x, obj.position.x");
    EXPECT_NEAR(r[0].AsFloat(), 2.0, 1e-5);
    EXPECT_NEAR(r[1].AsFloat(), 1.0, 1e-5);
    Frames(5);
    EXPECT_EQ(Journal(), "begin,half,end");
}

TEST_F(LuaTweenTest, ControlFromLua) {
    auto r = Run(R"(
        local o = SceneObject.Create("o")
        local t = o.transform
        local move = t:MoveTo(Vector3(10, 0, 0), 1):WithEase(Ease.Linear):WhenKilled(note("killed"))
        move:Kill()
        local punch = t:PunchPosition(Vector3(1, 0, 0), 0.5, 5)
        local ok, err = pcall(function() punch:ChangeEndValue(Vector3(1, 1, 1)) end)
        local shake = t:ShakePosition(0.5, Vector3(1, 1, 0), 10, 45, true, 99)
        local count = TweenManager.CountTweensOf(t)
        local stopped = t:StopTweens()
        held = t:RotateTo(Vector3(0, 90, 0), 1, TransformTweens.RotationPath.Euler):WithTarget(o)
        return move:IsActive(), ok, tostring(err), count, stopped, TweenManager.KillTweensOf(t), held:IsActive()
    )");
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0], Any(false));
    EXPECT_EQ(r[1], Any(false));
    // A punch has no end value, so the change raises a Lua error that pcall turns into a message.
    EXPECT_THAT(r[2].AsString(), HasSubstr("no end value to change"));
    // Only the punch and the shake are left, as the move was killed before the count.
    EXPECT_EQ(r[3], Any(2));
    EXPECT_EQ(r[4], Any(2));
    EXPECT_EQ(r[5], Any(1));  // the rotation stays bound to its transform
    EXPECT_EQ(r[6], Any(false));
    EXPECT_EQ(Journal(), "killed");
}

TEST_F(LuaTweenTest, ChangeEndValueAndTargetsFromLua) {
    Run(R"(
        holder = SceneObject.Create("holder")
        x = 0
        t = Tween.Float(function() return x end, function(v) x = v end, 10, 1)
            :WithEase(Ease.Linear):WithTarget(holder):WhenKilled(note("killed"))
    )");
    Frames(5);
    Run("t:ChangeEndValue(0, 0.5)");
    Frames(2);
    // The change starts from 5 and heads for 0 over 0.5 seconds; two frames cover 0.4 of that,
    // which leaves 5 * 0.6 = 3.
    EXPECT_NEAR(Run("return x")[0].AsFloat(), 3.0, 1e-4);
    Run("SceneObject.DestroyImmediate(holder)");
    Frames(5);
    EXPECT_NEAR(Run("return x")[0].AsFloat(), 3.0, 1e-4);
    EXPECT_EQ(Run("return t:IsActive(), t:Target()"), (std::vector<Any>{Any(false), Any()}));
    EXPECT_EQ(Journal(), "");
    EXPECT_THROW(Run("Tween.FloatBetween(0, 1, 1, nil):WithTarget(3)"), lua::LuaError);
}

TEST_F(LuaTweenTest, LuaErrorsInCallbacksAreLoggedWithTheirPlace) {
    Run(R"(
        Tween.FloatBetween(0, 1, 0.2, nil):WhenCompleted(function() error("boom") end)
    )");
    Frames(3);
    bool found = false;
    for (const auto& l : log)
        found = found || (l.find("boom") != std::string::npos && l.find("test\"]:2:") != std::string::npos);
    EXPECT_TRUE(found) << ::testing::PrintToString(log);
}

}  // namespace
}  // namespace vornel::tween::test

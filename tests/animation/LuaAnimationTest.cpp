/*
 * Drives an Animator from a Lua script and checks the values the script returns. The fixture
 * registers the animation types, builds a Lua state and exposes the types to it; the test then
 * hands the animator over as a global and runs a chunk of code through Run.
 */
#include <gmock/gmock.h>

#include "platform/engine/animation/AnimationTypes.h"
#include "platform/engine/animation/Animator.h"
#include "platform/luabind/LuaState.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

class LuaAnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAnimationTypes();
        lua = std::make_unique<lua::LuaState>();
        // Comes after RegisterAnimationTypes, so the animation types are already registered when
        // the types are exposed.
        lua->ExposeTypes();
    }
    void TearDown() override {
        // The Lua state goes before the engine, because script globals can refer to engine objects
        // such as the animator.
        lua.reset();
        EngineTest::TearDown();
    }
    std::vector<Any> Run(const std::string& code) { return lua->DoString(code, "test"); }

    std::unique_ptr<lua::LuaState> lua;
};

TEST_F(LuaAnimationTest, ScriptsPlayStatesAndReadWhatPlays) {
    auto controller = AnimatorController::Parse(R"({"clips": [{"name": "Cat@idle", "length": 2, "loop": true},
                                                              {"name": "Cat@aggro", "length": 1}],
                                                    "states": [{"name": "idle", "clip": "Cat@idle"},
                                                               {"name": "aggro", "clip": "Cat@aggro"}]})",
                                                "Cat.controller");
    auto animator = SceneObject::Create("cat")->AddComponent<Animator>();
    animator->SetController(controller);
    lua->SetGlobal("animator", Any(animator));
    // "aggro" lasts 1 second, so an update of 0.25 from the start gives a normalized time of 0.25;
    // with the 2 second "idle" it would be 0.125. The clip list is indexed from 0, unlike a plain
    // Lua array.
    auto r = Run(R"(
        animator:Play("aggro", 0, 0)
        animator:Update(0.25)
        local info = animator:GetCurrentAnimatorStateInfo(0)
        local clips = animator:GetCurrentAnimatorClipInfo(0)
        return info:IsName("aggro"), info.normalizedTime, info.length, clips[0].clip.name,
               animator.runtimeAnimatorController.name
    )");
    ASSERT_EQ(r.size(), 5u);
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_DOUBLE_EQ(r[1].AsFloat(), 0.25);
    EXPECT_DOUBLE_EQ(r[2].AsFloat(), 1.0);
    EXPECT_EQ(r[3].AsString(), "Cat@aggro");
    // The JSON has no name of its own; "Cat" comes from the file name passed to Parse.
    EXPECT_EQ(r[4].AsString(), "Cat");
}

}  // namespace
}  // namespace vornel::test

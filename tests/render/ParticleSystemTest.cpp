/*
 * Steps the engine by hand and checks when particle systems emit, pause, stop and restart. The
 * fixture's Run moves time forward in steps of 0.1 seconds, so the expected counts and times
 * follow from the rate, the lifetime and the seconds passed. A new system plays at once here,
 * without a call to Play.
 */
#include <gmock/gmock.h>

#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/RenderTypes.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

class ParticleSystemTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRenderTypes();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds the step count to the nearest whole number, so a quotient just under 6
        // still gives 6 steps for 0.6 seconds.
        for (int i = 0; i < static_cast<int>(seconds / 0.1f + 0.5f); ++i) engine->Step(0.1f);
    }
};

TEST_F(ParticleSystemTest, ASystemThatDoesNotLoopStopsWhenItsParticlesHaveDied) {
    auto ps = SceneObject::Create("fx")->AddComponent<ParticleSystem>();
    ps->Main()->loop = false;
    ps->Main()->duration = 1;
    ps->Main()->startLifetime = 0.5f;
    ps->Emission()->rateOverTime = 10;
    EXPECT_TRUE(ps->IsPlaying());  // playOnAwake
    Run(1.0f);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());  // particles still live
    EXPECT_GT(ps->ParticleCount(), 0);
    // The last particles are born by second 1 and live 0.5 seconds, so 0.6 more outlasts them.
    Run(0.6f);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, StopPauseClearAndChildren) {
    auto root = SceneObject::Create("fx");
    auto ps = root->AddComponent<ParticleSystem>();
    auto child = SceneObject::Create("spark", root->GetTransform())->AddComponent<ParticleSystem>();
    Run(1.0f);
    EXPECT_EQ(ps->ParticleCount(), 10);  // 10 a second, living 5 seconds
    ps->Pause();
    EXPECT_TRUE(child->IsPaused());
    Run(1.0f);
    EXPECT_EQ(ps->ParticleCount(), 10);
    EXPECT_FLOAT_EQ(ps->GetTime(), 1.0f);
    ps->Stop();  // stops emitting at once; particles live on
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_TRUE(ps->IsAlive());
    // The false argument limits the call to this system; Pause and IsAlive without it reach the
    // child too.
    ps->Clear(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsAlive());  // the child still has particles
    EXPECT_FALSE(ps->IsAlive(false));
    ps->Play();
    EXPECT_FLOAT_EQ(ps->GetTime(), 0);  // a stopped system starts over
    child->Stop(false, ParticleStopMode::ClearParticles);
    EXPECT_EQ(child->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayOnAwakeRestartsWhenTheObjectComesBack) {
    auto o = SceneObject::Create("fx");
    auto ps = o->AddComponent<ParticleSystem>();
    // The stopped system starts again on reactivation because playOnAwake is still set; below, the
    // same steps with it off leave the system stopped.
    ps->Stop();
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    ps->Main()->playOnAwake = false;
    ps->Stop();
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_TRUE(ps->IsStopped());
}

}  // namespace
}  // namespace vornel::test

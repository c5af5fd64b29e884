/*
 * Drives app components and helpers through a simulated engine, one step at a time, and checks
 * what they leave behind in settings, recorded labels, log lines and counters. The engine tests
 * attach components to a new object, call Step so that they start, then act and step again before
 * reading results that are queued or drawn per frame. Graphics settings, device sizes, the time
 * scale and the wait cache are reached through static calls, so a value set in one place is seen
 * everywhere. The tests that need no engine call the static or standalone code directly.
 */
#include <stdexcept>
#include <vector>

#include "platform/engine/Device.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GraphicsSettings.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/SettingComponent.h"
#include "src/app/BattleSimulateComponet.h"
#include "src/app/Fps.h"
#include "src/app/FpsComponent.h"
#include "src/app/LogHelper.h"
#include "src/app/PerformanceTest.h"
#include "src/app/QualityChangeEventArgs.h"
#include "src/app/QualitySettingComponent.h"
#include "src/app/RoutineComponent.h"
#include "src/app/TimerComponent.h"
#include "src/app/YieldHelper.h"
#include "tests/app/AppFixture.h"

namespace vornel::game::test {
namespace {

using Quality = QualitySettingComponent::Quality;
using ShellServicesTest = AppFixture;

// With the limits {65, 70} a score below 65 is LOW, 65 up to and including 70 is MIDDLE, and above
// 70 is HIGH. The values on both sides of each limit pin down which level owns the limit itself:
// 64.9 against 65, and 70 against 70.1.
TEST(QualityScore, BoundariesOfTheRegions) {
    const std::vector<std::pair<float, Quality>> cases{
        {0, Quality::LOW},       {64.9f, Quality::LOW},   {65, Quality::MIDDLE},
        {70, Quality::MIDDLE},   {70.1f, Quality::HIGH},  {100, Quality::HIGH},
    };
    for (const auto& [score, level] : cases)
        EXPECT_EQ(QualitySettingComponent::QualityForScore(score, {65, 70}), level) << score;
}

TEST_F(ShellServicesTest, EveryQualityChangeTurnsShadowsOffAndRaisesAnEvent) {
    auto root = SceneObject::Create("root");
    // Needed for the event to be raised at all; WithoutBaseComponentNoEventIsRaised runs the same
    // change without it.
    root->AddComponent<fw::BaseComponent>();
    auto events = root->AddComponent<fw::EventComponent>();
    auto quality = root->AddComponent<QualitySettingComponent>();
    engine_->Step(0.02f);

    int raised = 0;
    events->Subscribe(QualityChangeEventArgs::EventId(),
                      [&](const std::shared_ptr<Object>& sender, const std::shared_ptr<fw::GameEventArgs>&) {
                          // Runs during the later step, not inside SetQuality, so the captured
                          // locals must still be alive at that time.
                          EXPECT_EQ(sender, quality);
                          ++raised;
                      });
    // Non-zero values, so that the zeros read afterwards prove that the quality change wrote them.
    GraphicsSettings::SetShadowDistance(40);
    GraphicsSettings::SetShadowCascades(4);
    quality->SetQuality(Quality::HIGH);
    EXPECT_EQ(GraphicsSettings::GlobalMaximumLod(), 300);
    EXPECT_EQ(GraphicsSettings::ShadowDistance(), 0);
    EXPECT_EQ(GraphicsSettings::ShadowCascades(), 0);
    // Setting a score also rates it and applies the level: 66 gives MIDDLE and a maximum LOD of
    // 200. It counts as a second change, which is why two events arrive below.
    quality->SetTestScore(66);
    EXPECT_EQ(quality->quality, Quality::MIDDLE);
    EXPECT_EQ(GraphicsSettings::GlobalMaximumLod(), 200);
    EXPECT_FLOAT_EQ(quality->TestScore(), 66);
    EXPECT_EQ(raised, 0);  // queued until the pool's next dispatch
    // Both queued events are delivered within this single step.
    engine_->Step(0.02f);
    EXPECT_EQ(raised, 2);
}

TEST_F(ShellServicesTest, WithoutBaseComponentNoEventIsRaised) {
    auto root = SceneObject::Create("root");
    auto events = root->AddComponent<fw::EventComponent>();
    auto quality = root->AddComponent<QualitySettingComponent>();
    engine_->Step(0.02f);
    int raised = 0;
    events->Subscribe(QualityChangeEventArgs::EventId(),
                      [&](const std::shared_ptr<Object>&, const std::shared_ptr<fw::GameEventArgs>&) { ++raised; });
    // The level itself is still applied, as the LOD of 100 shows; only the event is absent.
    quality->SetQuality(Quality::LOW);
    engine_->Step(0.02f);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(GraphicsSettings::GlobalMaximumLod(), 100);
}

TEST_F(ShellServicesTest, DeviceBenchmarkRatesLowOrHigh) {
    struct Case {
        int graphics, system, cpu;
        Quality expected;
    };
    // One value that is too small is enough for LOW. The processor limit is exclusive: 1800 is
    // still LOW and 1801 is HIGH. 1023 of graphics memory or 2999 of system memory gives LOW
    // although the other two values are high.
    const std::vector<Case> cases{
        {2048, 4000, 2400, Quality::HIGH}, {2048, 4000, 1800, Quality::LOW}, {2048, 4000, 1801, Quality::HIGH},
        {1023, 4000, 2400, Quality::LOW},  {2048, 2999, 2400, Quality::LOW},
    };
    auto root = SceneObject::Create("root");
    auto quality = root->AddComponent<QualitySettingComponent>();
    auto app = root->AddComponent<ClientApp>();
    engine_->Step(0.02f);
    for (const auto& c : cases) {
        Device::SetGraphicsMemorySize(c.graphics);
        Device::SetSystemMemorySize(c.system);
        Device::SetProcessorFrequency(c.cpu);
        // MIDDLE is not expected by any row, so a level left over from the row before cannot pass
        // for a new rating.
        quality->quality = Quality::MIDDLE;
        // Each row gets its own benchmark component, because the rating is made while the
        // component goes through its first step. The device values must therefore be set before
        // that step.
        SceneObject::Create("bench")->AddComponent<PerformanceTest>();
        engine_->Step(0.02f);
        EXPECT_EQ(quality->quality, c.expected) << c.graphics << " " << c.system << " " << c.cpu;
    }
}

// 25 is green, 20 is yellow and 15 is red. The number is rounded to two decimals, so 59.996 is
// shown as 60.00.
TEST(FpsLabel, ColourThresholdsAndText) {
    EXPECT_EQ(FpsComponent::LabelText(25), "<color=#00ff00ff><b>FPS: 25.00</b></color>");
    EXPECT_EQ(FpsComponent::LabelText(20), "<color=#ffeb04ff><b>FPS: 20.00</b></color>");
    EXPECT_EQ(FpsComponent::LabelText(15), "<color=#ff0000ff><b>FPS: 15.00</b></color>");
    EXPECT_EQ(FpsComponent::LabelText(59.996f), "<color=#00ff00ff><b>FPS: 60.00</b></color>");
}

TEST(FpsCounter, SteadySixtyChangesAtMostEveryHalfSecond) {
    Fps fps;
    int changes = 0;
    float last = fps.CurrentFps();
    // 180 frames of 1/60 s make 3 s, which holds six intervals of half a second.
    for (int frame = 0; frame < 180; ++frame) {
        fps.Update(1.0f / 60);
        // A recomputed value that equals the last one is not counted, so the number of changes has
        // an upper bound but no exact expectation.
        if (fps.CurrentFps() != last) {
            ++changes;
            last = fps.CurrentFps();
        }
    }
    // The first update computes at once (time left starts at 0), then once per 0.5 s.
    EXPECT_LE(changes, 1 + 6);
    EXPECT_EQ(FpsComponent::LabelText(fps.CurrentFps()), "<color=#00ff00ff><b>FPS: 60.00</b></color>");
}

TEST_F(ShellServicesTest, FpsLabelFollowsTheSetting) {
    auto root = SceneObject::Create("root");
    auto settings = root->AddComponent<fw::SettingComponent>();
    // Stored before the FPS component is added, so the value is there when that component starts.
    settings->SetBool("IsShowFPS", true);
    auto fps = root->AddComponent<FpsComponent>();
    // 40 frames of 1/60 s last about 0.67 s, longer than one half-second interval of the counter.
    for (int i = 0; i < 40; ++i) engine_->Step(1.0f / 60);
    ASSERT_TRUE(fps->IsShowFPS());
    const auto& labels = ImmediateGui::RecordedLabels();
    // One label after 40 frames means that the record holds the latest frame only and does not
    // grow.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].fontSize, 22);
    EXPECT_FLOAT_EQ(labels[0].rect.width, 140);
    EXPECT_FLOAT_EQ(labels[0].rect.height, 80);
    // rfind with position 0 is a prefix test. The digits after it are left open; the green colour
    // is what matters.
    EXPECT_EQ(labels[0].text.rfind("<color=#00ff00ff><b>FPS: ", 0), 0u);
    fps->SetIsShowFPS(false);
    engine_->Step(1.0f / 60);
    EXPECT_TRUE(ImmediateGui::RecordedLabels().empty());
}

TEST_F(ShellServicesTest, FpsWithoutSettingsStoreShowsNothing) {
    auto fps = SceneObject::Create("root")->AddComponent<FpsComponent>();
    // Without a SettingComponent the switch has no effect: no counter is created and nothing is
    // drawn, even after a second frame.
    fps->SetIsShowFPS(true);
    engine_->Step(0.02f);
    engine_->Step(0.02f);
    EXPECT_EQ(fps->Counter(), nullptr);
    EXPECT_TRUE(ImmediateGui::RecordedLabels().empty());
}

TEST(YieldHelperCache, SameObjectOnlyWhileEnabled) {
    YieldHelper::Enable = true;
    // The counter is static and may already have been raised by other code, so the test compares
    // against its starting value.
    const int before = YieldHelper::useCount;
    EXPECT_EQ(YieldHelper::GetWaitForSeconds(0.5f), YieldHelper::GetWaitForSeconds(0.5f));
    EXPECT_NE(YieldHelper::GetWaitForSeconds(0.5f), YieldHelper::GetWaitForSeconds(0.25f));
    EXPECT_EQ(YieldHelper::EndOfFrame(), YieldHelper::EndOfFrame());
    EXPECT_EQ(YieldHelper::FixUpdate(), YieldHelper::FixUpdate());
    YieldHelper::Enable = false;
    // Both results are alive during the comparison, so two separate objects cannot share an
    // address.
    EXPECT_NE(YieldHelper::GetWaitForSeconds(0.5f), YieldHelper::GetWaitForSeconds(0.5f));
    EXPECT_NE(YieldHelper::EndOfFrame(), YieldHelper::EndOfFrame());
    YieldHelper::Enable = true;
    // The six comparisons above make two calls each, 12 in all. Calls count whether or not they
    // are answered from the cache.
    EXPECT_EQ(YieldHelper::useCount, before + 12);
    // Holding the object across the clear shows that clearing only drops the cache's own
    // reference; the wait stays usable with its 0.5 s.
    auto cached = YieldHelper::GetWaitForSeconds(0.5f);
    YieldHelper::ClearWaitForSeconds();
    EXPECT_NE(cached, YieldHelper::GetWaitForSeconds(0.5f));
    EXPECT_FLOAT_EQ(cached->Seconds(), 0.5f);
}

TEST_F(ShellServicesTest, LogSinkByLevel) {
    std::vector<std::pair<LogType, std::string>> seen;
    auto id = EngineLog::Subscribe(
        [&](const std::string& m, const std::string&, LogType t) { seen.emplace_back(t, m); });
    LogHelper::Write(fw::LogLevel::Debug, "d");
    LogHelper::Write(fw::LogLevel::Info, "i");
    LogHelper::Write(fw::LogLevel::Warning, "w");
    LogHelper::Write(fw::LogLevel::Error, "e");
    // Fatal throws instead of logging, and Debug leaves no line, so the expected list has three
    // entries for five calls.
    EXPECT_THROW(LogHelper::Write(fw::LogLevel::Fatal, "f"), fw::FrameworkException);
    // The callback writes to a local list and must be removed before that list goes out of scope.
    EngineLog::Unsubscribe(id);
    const std::vector<std::pair<LogType, std::string>> expected{
        {LogType::Log, "i"}, {LogType::Warning, "w"}, {LogType::Error, "e"}};
    EXPECT_EQ(seen, expected);
}

TEST_F(ShellServicesTest, TimerComponentWheelsRunOnTheirOwnClocks) {
    auto timers = SceneObject::Create("root")->AddComponent<TimerComponent>();
    engine_->Step(0.02f);
    std::vector<std::string> fired;
    // Both calls return 1, because the scaled and unscaled wheels number their timers
    // independently.
    EXPECT_EQ(timers->Add(0, 0, [&](int) { fired.push_back("game"); return false; }), 1);
    EXPECT_EQ(timers->AddUnscaled(0, 0, [&](int) { fired.push_back("real"); return false; }), 1);
    // At scale 0 game time stands still, so only the unscaled timer comes due in the next step.
    // The game timer stays pending and fires once the scale is 1 again, while the finished
    // real-time timer does not fire a second time.
    Time::SetTimeScale(0);
    engine_->Step(0.05f);
    EXPECT_EQ(fired, std::vector<std::string>{"real"});
    EXPECT_EQ(timers->tiemrCount, 1);
    Time::SetTimeScale(1);
    engine_->Step(0.05f);
    EXPECT_EQ(fired, (std::vector<std::string>{"real", "game"}));
    // Ids that belong to no timer must not raise an error on either wheel.
    timers->Delete(99);
    timers->DeleteUnscaled(99);
}

TEST_F(ShellServicesTest, FailingGameTimerSkipsTheRealTimeTickOfThatFrame) {
    auto timers = SceneObject::Create("root")->AddComponent<TimerComponent>();
    int real = 0;
    timers->Add(0, 0, [](int) -> bool { throw std::runtime_error("boom"); });
    timers->AddUnscaled(0, 0, [&](int) { ++real; return false; });
    // Tick is called directly with both time deltas. It runs the game wheel first, so the
    // exception leaves before the real-time wheel is reached and that callback stays at 0.
    EXPECT_THROW(timers->Tick(0.05f, 0.05f), std::runtime_error);
    EXPECT_EQ(real, 0);
    EXPECT_EQ(timers->helper->Count(), 1);
}

TEST_F(ShellServicesTest, BattleSimulatorStartsOffAndRoutineRunnersEndWithTheirComponent) {
    auto root = SceneObject::Create("root");
    auto battle = root->AddComponent<BattleSimulateComponet>();
    // Set before the first step to show that starting the component turns it off again.
    battle->open = true;
    auto routines = root->AddComponent<RoutineComponent>();
    auto runner = routines->CreateRunner();
    engine_->Step(0.02f);
    EXPECT_FALSE(battle->open);
    SceneObject::DestroyImmediate(routines);
    // The test still holds the runner, so the object can be read; destroying the component has
    // marked it as destroyed.
    EXPECT_TRUE(runner->IsDestroyed());
}

}  // namespace
}  // namespace vornel::game::test

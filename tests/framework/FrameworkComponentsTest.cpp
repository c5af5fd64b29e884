/*
 * Runs the framework's components inside a stepped engine and checks what they do to each other
 * and to global state. Adding a component takes effect at once, stepping the engine drives event
 * delivery and procedures, and a shutdown requested through BaseComponent reaches every registered
 * component before the application quits or restarts. Procedures report through one static journal
 * that the fixture clears for each test. Some tests replace the fixture's engine with a second
 * one, to reread saved settings or to start from a scene file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/engine/GraphicsSettings.h"
#include "platform/engine/Time.h"
#include "platform/framework/BaseComponent.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/ProcedureComponent.h"
#include "platform/framework/SettingComponent.h"
#include "tests/framework/EngineFixture.h"
#include "tests/framework/LogCapture.h"

namespace vornel::fw {
namespace {

// Journals its shutdown before running the hook, so the entry is there even when the hook throws
// or asks for another shutdown.
class Journaled : public FrameworkComponent {
public:
    void OnShutdown(ShutdownType type) override {
        journal->push_back(name + ":" + std::to_string(static_cast<int>(type)));
        if (onShutdown) onShutdown();
    }
    // Borrowed and dereferenced unchecked, so it must be set before the component shuts down.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    std::function<void()> onShutdown;
};

class TickEventArgs : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<TickEventArgs>(); }
    int Id() const override { return EventId(); }
    void Clear() override { value = -1; }
    int value = -1;
};

// Writes its hooks into a process-wide journal, so procedures made from names can be observed.
std::vector<std::string>& Steps() {
    static std::vector<std::string> steps;
    return steps;
}

class LaunchStep : public ProcedureBase {
public:
    // Answers from the registry, where the fixture enters this class under its FrameworkTest name.
    // A procedure added in code thus reports the same type as one made from that name.
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<LaunchStep>(); }
    void OnEnter() override { Steps().push_back("Launch.Enter"); }
    // The flag separates a change to another procedure from the owning component going away.
    void OnLeave(bool isShutdown) override { Steps().push_back(isShutdown ? "Launch.Leave(shutdown)" : "Launch.Leave"); }
};

class SplashStep : public ProcedureBase {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<SplashStep>(); }
    void OnEnter() override { Steps().push_back("Splash.Enter"); }
    void OnUpdate(float elapse, float realElapse) override {
        Steps().push_back("Splash.Update(" + std::to_string(elapse) + "," + std::to_string(realElapse) + ")");
        // Counts after journaling, so both updates are on record before the second one switches to
        // LaunchStep.
        if (++updates == 2) ChangeState<LaunchStep>();
    }
    void OnLeave(bool isShutdown) override { Steps().push_back(isShutdown ? "Splash.Leave(shutdown)" : "Splash.Leave"); }
    int updates = 0;
};

class FrameworkComponentsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // Must come first, as it registers the framework types before the two steps are added on
        // top of ProcedureBase. It may run many times in one process, so entering the same names
        // again has to be harmless.
        EngineFixture::SetUp();
        Steps().clear();
        TypeBuilder<SplashStep>("FrameworkTestSplashStep").Base<ProcedureBase>().Constructor<>();
        TypeBuilder<LaunchStep>("FrameworkTestLaunchStep").Base<ProcedureBase>().Constructor<>();
    }
};

TEST_F(FrameworkComponentsTest, BaseComponentAppliesItsSettings) {
    auto base = root->AddComponent<BaseComponent>();
    // No step has run yet: adding the component is enough to apply its defaults.
    EXPECT_EQ(GraphicsSettings::TargetFrameRate(), BaseComponent::kDefaultFrameRate);
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    base->SetFrameRate(45);
    base->SetGameSpeed(2.0f);
    EXPECT_EQ(GraphicsSettings::TargetFrameRate(), 45);
    EXPECT_EQ(Time::TimeScale(), 2.0f);
    base->SetGameSpeed(-1.0f);
    // A negative speed is clamped, so -1 becomes 0 and time stands still.
    EXPECT_EQ(base->GameSpeed(), 0.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(FrameworkComponentsTest, QuitShutsEveryComponentDownInReverseOrderThenQuits) {
    std::vector<std::string> journal;
    auto base = root->AddComponent<BaseComponent>();
    for (const char* name : {"a", "b"}) {
        auto c = root->AddComponent<Journaled>();
        c->journal = &journal;
        c->name = name;
    }
    // A hook that asks for another shutdown does not shut anything down twice.
    ComponentRegistry::Get<Journaled>()->onShutdown = [&] { base->Shutdown(ShutdownType::Quit); };

    // The hook sits on "a", the first Journaled registered and so the later of the two to shut
    // down. By the time it asks again both entries are written, and the nested call adds none.
    base->Shutdown(ShutdownType::Quit);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:2", "a:2"}));
    EXPECT_TRUE(Application::IsQuitRequested());
    // Shutdown only leaves a request behind; the engine acts on it in its next step.
    engine->Step(0.016f);
    EXPECT_TRUE(engine->IsShutDown());
}

TEST_F(FrameworkComponentsTest, ShutdownNoneKeepsTheApplicationRunning) {
    std::vector<std::string> journal;
    auto base = root->AddComponent<BaseComponent>();
    auto c = root->AddComponent<Journaled>();
    c->journal = &journal;
    c->name = "a";

    base->Shutdown(ShutdownType::None);
    // The components are still shut down, with 0 as the value of ShutdownType::None; only the quit
    // is left out.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:0"}));
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(FrameworkComponentsTest, QuitHappensEvenWhenAComponentFailsToShutDown) {
    std::vector<std::string> journal;
    auto base = root->AddComponent<BaseComponent>();
    auto c = root->AddComponent<Journaled>();
    c->journal = &journal;
    c->name = "a";
    c->onShutdown = [] { throw std::runtime_error("failed"); };

    // The caller gets the exception, yet the quit request is made, so it must not depend on the
    // components' shutdown returning normally.
    EXPECT_THROW(base->Shutdown(ShutdownType::Quit), std::runtime_error);
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(FrameworkComponentsTest, EventComponentDeliversQueuedRecordsDuringItsUpdate) {
    auto events = root->AddComponent<EventComponent>();
    std::vector<int> heard;
    events->Subscribe(TickEventArgs::EventId(), [&](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs> e) {
        heard.push_back(std::static_pointer_cast<TickEventArgs>(e)->value);
    });
    // Firing happens on another thread, but the handler runs in the engine step after the join, so
    // the vector needs no lock.
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            auto e = ReferencePool::Acquire<TickEventArgs>();
            e->value = i;
            events->Fire(nullptr, e);
        }
    });
    worker.join();

    EXPECT_TRUE(heard.empty());
    engine->Step(0.016f);
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ReferencePool::UnusedCount<TickEventArgs>(), 3);
}

TEST_F(FrameworkComponentsTest, EventComponentShutdownReturnsUndeliveredRecords) {
    auto events = root->AddComponent<EventComponent>();
    events->Fire(nullptr, ReferencePool::Acquire<TickEventArgs>());
    // No step has run, so the record is still queued when the component goes. Destroying the
    // component alone, without a framework shutdown, has to return it.
    SceneObject::DestroyImmediate(events);
    EXPECT_EQ(ReferencePool::UnusedCount<TickEventArgs>(), 1);
}

TEST_F(FrameworkComponentsTest, ProceduresNamedInSceneDataRunFromTheFirstFrame) {
    auto procedures = root->AddComponent<ProcedureComponent>();
    // The blank after the comma is not part of the second name; the list is trimmed as it is
    // split.
    procedures->SetAvailableProcedureTypeNames("FrameworkTestSplashStep, FrameworkTestLaunchStep");
    procedures->SetEntranceProcedureTypeName("FrameworkTestSplashStep");
    // Half speed makes the two times passed to OnUpdate differ: a real 0.25 gives an elapse of
    // 0.125, and a real 0.5 gives 0.25. std::to_string writes them with six decimals.
    root->AddComponent<BaseComponent>()->SetGameSpeed(0.5f);

    engine->Step(0.25f);  // Start, then the entrance is entered
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Splash.Enter"}));
    engine->Step(0.25f);
    engine->Step(0.5f);

    // The entrance gets no update in the frame that enters it. The second update switches
    // procedures within the same step, so leaving and entering follow it directly.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Splash.Enter", "Splash.Update(0.125000,0.250000)",
                                                 "Splash.Update(0.250000,0.500000)", "Splash.Leave", "Launch.Enter"}));
    EXPECT_EQ(procedures->CurrentProcedure(), procedures->GetProcedure("FrameworkTestLaunchStep"));

    SceneObject::DestroyImmediate(procedures);
    EXPECT_EQ(Steps().back(), "Launch.Leave(shutdown)");
}

TEST_F(FrameworkComponentsTest, ProceduresAddedInCodeStartAtTheTypedEntrance) {
    auto procedures = root->AddComponent<ProcedureComponent>();
    procedures->AddProcedure(std::make_shared<LaunchStep>());
    procedures->SetEntranceProcedure<LaunchStep>();
    engine->Step(0.1f);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Launch.Enter"}));
}

TEST_F(FrameworkComponentsTest, AnUnknownProcedureNameIsReportedAndSkipped) {
    test::LogCapture log;
    auto procedures = root->AddComponent<ProcedureComponent>();
    // The unknown name comes first, so the test also shows that the rest of the list is still
    // processed.
    procedures->SetAvailableProcedureTypeNames("NoSuchProcedure,FrameworkTestLaunchStep");
    procedures->SetEntranceProcedureTypeName("FrameworkTestLaunchStep");
    engine->Step(0.1f);

    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Launch.Enter"}));
}

TEST_F(FrameworkComponentsTest, SettingsPersistAcrossRunsThroughTheApplicationQuit) {
    auto settings = root->AddComponent<SettingComponent>();
    EXPECT_EQ(settings->FilePath(), folder.File("Setting.json"));
    settings->SetString("systemLanguage", "English");
    settings->SetBool("IsShowFPS", true);
    // Nothing saves explicitly; quitting the engine has to write the file.
    engine->Quit();
    EXPECT_TRUE(std::filesystem::exists(folder.File("Setting.json")));

    // Reset separately because assigning the new engine directly would build it while the old one
    // was still alive.
    engine.reset();
    engine = std::make_unique<Engine>();
    ASSERT_TRUE(engine->Start());
    // The fixture's root belongs to the engine just destroyed, so a new object is needed.
    auto again = SceneObject::Create("Framework")->AddComponent<SettingComponent>();
    EXPECT_EQ(again->GetString("systemLanguage"), "English");
    EXPECT_TRUE(again->GetBool("IsShowFPS"));
}

TEST_F(FrameworkComponentsTest, FrameworkShutdownSavesChangedSettings) {
    auto base = root->AddComponent<BaseComponent>();
    auto settings = root->AddComponent<SettingComponent>();
    settings->SetInt("IsInstall", 1);
    base->Shutdown(ShutdownType::None);

    // Reads the file through a separate store, so the value cannot come from the component's
    // memory.
    SettingStore reread(folder.File("Setting.json"));
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetInt("IsInstall"), 1);
}

TEST_F(FrameworkComponentsTest, ACorruptSettingFileStartsTheComponentEmpty) {
    // The temporary stream closes at the end of the statement, so the cut-off JSON is on disk
    // before the component loads it.
    std::ofstream(folder.File("Setting.json")) << "{\"systemLanguage\":";
    // Capturing has to begin before the component is added, since loading, and with it the
    // warning, happens then.
    test::LogCapture log;
    auto settings = root->AddComponent<SettingComponent>();
    EXPECT_EQ(settings->Count(), 0);
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
}

// The start scene carries the framework's setup as component fields.
class StartSceneTest : public FrameworkComponentsTest {
protected:
    void SetUp() override {
        FrameworkComponentsTest::SetUp();
        // The base fixture started this engine without a scene. It is dropped before the content
        // path and scene file are put in place for the second start, and root still refers to its
        // object, so the tests here find components through the registry.
        engine.reset();
        Application::SetContentPath(folder.Path().string());
        std::ofstream(folder.File("Start.scn")) << R"({"objects":[{"name":"Framework","components":[
            {"type":"BaseComponent","fields":{"EditorResourceMode":true,"FrameRate":45}},
            {"type":"ProcedureComponent","fields":{
                "AvailableProcedureTypeNames":"FrameworkTestSplashStep, FrameworkTestLaunchStep",
                "EntranceProcedureTypeName":"FrameworkTestLaunchStep"}}]}]})";
        engine = std::make_unique<Engine>();
        ASSERT_TRUE(engine->Start("Start.scn"));
    }
};

TEST_F(StartSceneTest, SceneFieldsConfigureTheFramework) {
    auto base = ComponentRegistry::Get<BaseComponent>();
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->EditorResourceMode());
    // The scene's value is in force before any step, in place of the default frame rate.
    EXPECT_EQ(GraphicsSettings::TargetFrameRate(), 45);

    engine->Step(0.1f);
    auto procedures = ComponentRegistry::Get<ProcedureComponent>();
    ASSERT_NE(procedures, nullptr);
    EXPECT_NE(procedures->GetProcedure("FrameworkTestSplashStep"), nullptr);
    // The entrance is the second name in the list, so it is chosen by name and not by position.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Launch.Enter"}));
}

TEST_F(StartSceneTest, RestartShutsDownAndReloadsTheStartScene) {
    engine->Step(0.1f);
    auto base = ComponentRegistry::Get<BaseComponent>();
    base->Shutdown(ShutdownType::Restart);
    // The running procedure is left during the Shutdown call itself; only the reload waits for a
    // step.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Launch.Enter", "Launch.Leave(shutdown)"}));
    EXPECT_FALSE(Application::IsQuitRequested());

    engine->Step(0.1f);  // the reload
    engine->Step(0.1f);  // the new procedure component's first frame
    // The local pointer still keeps the old object in memory, so comparing it with nullptr would
    // not show that it was destroyed; IsNull does.
    EXPECT_TRUE(IsNull(base));
    auto reloaded = ComponentRegistry::Get<BaseComponent>();
    ASSERT_NE(reloaded, nullptr);
    // Because the old object is still held, its address cannot be reused, so different pointers
    // prove a new component.
    EXPECT_NE(reloaded, base);
    EXPECT_EQ(Steps().back(), "Launch.Enter");
    // Only the reloaded scene's two components remain; the old pair has left the registry.
    EXPECT_EQ(ComponentRegistry::Count(), 2);
}

}  // namespace
}  // namespace vornel::fw

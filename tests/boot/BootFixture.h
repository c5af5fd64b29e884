#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/JavaBridge.h"
#include "platform/engine/PlayerPreferences.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/BaseComponent.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ProcedureComponent.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/SettingComponent.h"
#include "platform/framework/entity/EntityComponent.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/sound/SoundComponent.h"
#include "platform/framework/ui/UIComponent.h"
#include "platform/uikit/UiButton.h"
#include "platform/uikit/UiController.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiRoot.h"
#include "platform/uikit/UiTextField.h"
#include "src/app/ClientApp.h"
#include "src/app/LogHelper.h"
#include "src/app/SafeArea.h"
#include "src/app/TimerComponent.h"
#include "src/app/boot/launch/LaunchTypes.h"
#include "src/app/boot/launch/ProcedureLaunch.h"
#include "src/combat/BehaviorAsset.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/hotupdate/loading/LoadingUILogic.h"
#include "src/hotupdate/preload/PreLoadComponent.h"
#include "src/lua/Lang.h"
#include "src/lua/LuaComponent.h"
#include "src/sdk/QuillSdkHelper.h"
#include "src/sdk/SDKComponent.h"
#include "src/ui/UINativeComponent.h"
#include "src/ui/UIPackageManager.h"
#include "tests/sdk/SdkTestSupport.h"

namespace vornel::game::test {

// The repository's folder (the built-in resources hold the splash, the texts and the loading screen).
inline std::filesystem::path SourceFolder() {
    const char* source = std::getenv("VORNEL_SOURCE_DIR");
    return (source ? std::filesystem::path(source) : std::filesystem::path(__FILE__).parent_path() / "../..")
        .lexically_normal();
}

// A stepped engine whose start object carries the framework's managers, the game's components and a procedure
// component that registers every boot procedure, with the repository's built-in resources, a temporary data
// and content folder, the engine log captured (the framework logs through the game's log sink) and a recording
// SDK bridge. Restart() ends the engine and boots a new one on the same folders, as a second start of the
// application does.
class BootFixture : public ::testing::Test {
protected:
    static constexpr const char* kAllProcedures =
        "ProcedureSplash ProcedureLaunch ProcedureEditorMode ProcedurePackageMode ProcedureRequestVersionInfo "
        "ProcedureInstall ProcedureUpdatableMode ProcedurePreLoad ProcedureLua ProcedurePCLua ProcedureTest";

    void SetUp() override {
        RegisterLaunchTypes();
        dir_ = std::filesystem::temp_directory_path() /
               ("vornel-boot-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ProcedureLaunch::is_init_screen = true;
        ProcedureLaunch::x = ProcedureLaunch::y = ProcedureLaunch::height = ProcedureLaunch::width = 0;
        Application::Reset();
        Application::SetPersistentDataPath(Path("data"));
        Application::SetResourcesPath((SourceFolder() / "resources").generic_string());
        Application::SetContentPath(Path("content"));
        EngineLog::SetSink([this](const std::string& m, const std::string&, LogType type) {
            logs.push_back({type, m});
        });
        fw::FrameworkLog::SetLogHelper(&logHelper_);
        bridge = std::make_shared<RecordingBridge>();
        JavaBridge::SetCurrent(bridge);
        // The content the editor path preloads: one script.
        WriteContent(AssetUtility::GetPreloadFileListPath(), "Assets/Game/BuildResources/LuaScripts/main.bytes");
        WriteContent("Assets/Game/BuildResources/LuaScripts/main.bytes",
                     "started = true frames = 0 function OnGameUpdate() frames = frames + 1 end");
    }

    void TearDown() override {
        StopEngine();
        JavaBridge::SetCurrent(nullptr);
        fw::FrameworkLog::SetLogHelper(static_cast<fw::ILogHelper*>(nullptr));
        EngineLog::RestoreDefaultSink();
        Application::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Boots an engine whose procedure component enters `entrance`; `prepare` runs on the fresh engine before the
    // start object is made (screen, device, preferences of this run).
    void Boot(const std::string& entrance, const std::function<void()>& prepare = {}) {
        StopEngine();
        fw::ReferencePool::ClearAll();
        ClientApp::ResetStatics();
        Lang::langdic.clear();
        ui::UiRoot::Reset();
        engine = std::make_unique<Engine>();
        ASSERT_TRUE(engine->Start());
        if (prepare) prepare();
        root = SceneObject::Create("Framework");
        base = root->AddComponent<fw::BaseComponent>();
        root->AddComponent<fw::EventComponent>();
        setting = root->AddComponent<fw::SettingComponent>();
        resource = root->AddComponent<fw::ResourceComponent>();
        uiManager = root->AddComponent<fw::UIComponent>();
        entities = root->AddComponent<fw::EntityComponent>();
        sound = root->AddComponent<fw::SoundComponent>();
        root->AddComponent<TimerComponent>();
        lua = root->AddComponent<LuaComponent>();
        safeArea = root->AddComponent<SafeArea>();
        root->AddComponent<SDKComponent>();
        root->AddComponent<PreLoadComponent>();
        root->AddComponent<BehaviorAsset>();
        root->AddComponent<UIPackageManager>();
        native = root->AddComponent<UINativeComponent>();
        procedures = root->AddComponent<fw::ProcedureComponent>();
        procedures->SetAvailableProcedureTypeNames(kAllProcedures);
        procedures->SetEntranceProcedureTypeName(entrance);
        if (configure) configure();
        ClientApp::FillRegistry();
        Step();  // components start; the procedure component enters the entrance
    }

    // Ends the engine (settings and preferences are saved) and starts the next one on the same folders.
    void Restart(const std::string& entrance, const std::function<void()>& prepare = {}) {
        logs.clear();
        Boot(entrance, prepare);
    }

    void StopEngine() {
        if (!engine) return;
        if (!engine->IsShutDown()) engine->Quit();
        engine.reset();
        // A new start is a new process: the toolkit's packages and root start empty.
        ui::UiPackage::RemoveAllPackages();
        ui::UiRoot::Reset();
        ClientApp::ResetStatics();
        fw::ReferencePool::ClearAll();
    }

    void Step(int frames = 1, float dt = 0.1f) {
        for (int i = 0; i < frames && engine && !engine->IsShutDown(); ++i) engine->Step(dt);
    }
    // Steps until done() holds, at most `frames` frames; the resource manager's reads run on worker threads.
    bool StepUntil(const std::function<bool()>& done, int frames = 400) {
        for (int i = 0; i < frames && !done(); ++i) {
            Step(1, 0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    template <class P>
    bool CurrentIs() const {
        auto current = procedures ? procedures->CurrentProcedure() : nullptr;
        return current && dynamic_cast<P*>(current.get()) != nullptr;
    }
    std::string CurrentName() const {
        auto current = procedures ? procedures->CurrentProcedure() : nullptr;
        return current ? current->Type()->Name() : "";
    }
    std::shared_ptr<ProcedureLaunch> Launch() const { return procedures->GetProcedure<ProcedureLaunch>(); }

    // The loading screen's dialogs, answered through its buttons.
    static std::shared_ptr<LoadingUILogic> Loading() { return LoadingUILogic::Instance(); }
    static int Page() { return Loading()->controller->SelectedIndex(); }
    static void Click(const std::shared_ptr<ui::UiButton>& button) {
        ASSERT_TRUE(button);
        button->FireClick();
    }

    // Answers the SDK's pending initialisation as the SDK's Java side does, in the next frame.
    static void AnswerSdkInit(int resultCode) {
        Engine::SendNativeMessage(QuillSdkHelper::kObjectName, "handleResult",
                                  "{\"requestCode\":0,\"ResultCode\":" + std::to_string(resultCode) + ",\"data\":\"\"}");
    }
    int SdkCalls(const std::string& call) const {
        int n = 0;
        for (const auto& c : bridge->calls) n += c == call;
        return n;
    }

    // A desktop without the SDK: the bridge has no activity, so nobody would answer the SDK's initialisation.
    void WithoutSdk() { JavaBridge::SetCurrent(nullptr); }

    // Stores the agreement as an earlier start would have.
    static void StoreAgreement(const std::string& value = "Yes") {
        PlayerPreferences::Current().SetString(ProcedureLaunch::kAgreementKey, value);
    }

    bool Logged(LogType type, const std::string& message) const {
        for (const auto& l : logs)
            if (l.type == type && l.message == message) return true;
        return false;
    }
    int CountLogged(const std::string& part) const {
        int n = 0;
        for (const auto& l : logs) n += l.message.find(part) != std::string::npos;
        return n;
    }
    void ExpectNoExceptions() const {
        for (const auto& l : logs) EXPECT_NE(l.type, LogType::Exception) << l.message;
    }

    std::string Path(const std::string& name) const { return (dir_ / name).generic_string(); }
    void WriteContent(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(FileUtil::WriteAllText(Path("content/" + name), text));
    }

    // Runs after the start object's components are added, before the registry is filled.
    std::function<void()> configure;

    std::unique_ptr<Engine> engine;
    std::shared_ptr<SceneObject> root;
    std::shared_ptr<fw::BaseComponent> base;
    std::shared_ptr<fw::SettingComponent> setting;
    std::shared_ptr<fw::ResourceComponent> resource;
    std::shared_ptr<fw::UIComponent> uiManager;
    std::shared_ptr<fw::EntityComponent> entities;
    std::shared_ptr<fw::SoundComponent> sound;
    std::shared_ptr<LuaComponent> lua;
    std::shared_ptr<SafeArea> safeArea;
    std::shared_ptr<UINativeComponent> native;
    std::shared_ptr<fw::ProcedureComponent> procedures;
    std::shared_ptr<RecordingBridge> bridge;
    std::vector<LogLine> logs;

private:
    std::filesystem::path dir_;
    LogHelper logHelper_;
};

}  // namespace vornel::game::test

/*
 * Sets up the surroundings that tests of the loading screen need and takes them down again. SetUp
 * resets the static state, points the application at a temporary folder, starts the engine and
 * adds the framework components; a test then calls OpenLoading and drives the screen with Step,
 * StepUntil and Click. Engine log lines are collected in "logs" for Logged and Count. Much of the
 * state is static and shared by the whole process, so TearDown has to undo what SetUp and the
 * tests changed.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/ui/UIComponent.h"
#include "platform/tween/TweenManager.h"
#include "platform/uikit/UiConfig.h"
#include "platform/uikit/UiObjectFactory.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiRoot.h"
#include "platform/uikit/present/PointerClicker.h"
#include "platform/uikit/present/ScreenDescribers.h"
#include "src/app/ClientApp.h"
#include "src/hotupdate/loading/LoadingTypes.h"
#include "src/hotupdate/loading/LoadingUILogic.h"
#include "src/lua/Lang.h"
#include "src/ui/LoaderExtension.h"
#include "src/ui/UINativeComponent.h"
#include "src/ui/UIPackageManager.h"

namespace vornel::game::test {

// The repository's built-in resources folder (the application's Resources folder).
inline std::string SourceResources() {
    // Without the variable the result is an empty string, which SetUp turns into a clear failure.
    const char* source = std::getenv("VORNEL_SOURCE_DIR");
    return source ? std::string(source) + "/resources" : std::string();
}

// A stepped engine (screen 720 x 1600) whose built-in resources are the repository's own, English texts, and a
// framework object with the event, resource, UI, UI package and native UI components; the loading screen opens
// with OpenLoading.
class LoadingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterLoadingTypes();
        fw::ReferencePool::ClearAll();
        ClientApp::ResetStatics();
        ASSERT_FALSE(SourceResources().empty()) << "VORNEL_SOURCE_DIR is not set";
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/vornel-loading-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        Application::Reset();
        Application::SetPersistentDataPath(folder + "/data");
        Application::SetContentPath(folder + "/content");
        Application::SetResourcesPath(SourceResources());
        // The sink captures the fixture and must be replaced before the fixture is gone, which
        // TearDown does. The type name goes in front of each message, so Count can select lines by
        // type.
        EngineLog::SetSink([this](const std::string& m, const std::string&, LogType t) {
            logs.push_back(std::string(EngineLog::TypeName(t)) + ": " + m);
        });
        engine = std::make_unique<Engine>();
        ASSERT_TRUE(engine->Start());
        Screen::SetResolution(720, 1600);
        ui::UiRoot::Reset();
        root = ui::UiRoot::Instance();
        // The language and the package branch are chosen before the texts are loaded and before
        // the screen is opened.
        ClientApp::systemLanguage = "English";
        ui::UiPackage::SetBranch("English");
        Lang::Load();
        framework = SceneObject::Create("Framework");
        events = framework->AddComponent<fw::EventComponent>();
        resource = framework->AddComponent<fw::ResourceComponent>();
        uiManager = framework->AddComponent<fw::UIComponent>();
        packages = framework->AddComponent<UIPackageManager>();
        native = framework->AddComponent<UINativeComponent>();
        // Runs before FillRegistry so that components added by a derived fixture are registered
        // with the rest.
        AddComponents();
        ClientApp::FillRegistry();
        LoaderExtension::Install();
        Step();
    }

    void TearDown() override {
        // The engine ends first, while the UI root, the packages and the log sink that its
        // components may still use are in place.
        engine.reset();
        ui::UiRoot::Reset();
        ui::UiPackage::RemoveAllPackages();
        ui::UiPackage::SetBranch("");
        ui::UiObjectFactory::Clear();
        ui::UiConfig::Reset();
        ui::ScreenDescribers::Clear();
        tween::TweenManager::Instance().KillAll();
        ClientApp::ResetStatics();
        Lang::langdic.clear();
        EngineLog::RestoreDefaultSink();
        fw::ReferencePool::ClearAll();
        Application::Reset();
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Further components of the framework object (before the registry is filled).
    virtual void AddComponents() {}

    void Step(int frames = 1, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) engine->Step(dt);
    }
    // Steps until the condition holds or maxFrames is used up, 500 frames being 10 seconds of
    // engine time at 0.02 each. The condition is tested first, so no frame runs if it already
    // holds. The pause of 1 ms gives work on other threads real time to finish. The condition is
    // called several times per frame and must bear that.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 500) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Step();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Opens the loading screen as the launch step does and runs its first frame.
    std::shared_ptr<LoadingUILogic> OpenLoading() {
        loadingId = native->OpenUIForm("UI/Prefabs/loading_1000");
        Step();
        return LoadingUILogic::Instance();
    }

    // A click on the object through the engine's pointer: press in one frame, release in the next.
    void Click(const std::shared_ptr<ui::UiObject>& target) {
        std::string error;
        // On failure this leaves only Click, not the calling test, which goes on with the failure
        // recorded.
        ASSERT_TRUE(clicker.Click(target, error)) << error;
        Step();
        // Moves the clicker on to the release, which the next engine step then handles.
        clicker.Frame();
        Step();
    }

    // Finds the text anywhere in a line, including the type name in front.
    bool Logged(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match only at the start of the line, so the prefix has to
        // begin with the type name. The comparison adds 1 or 0.
        for (const auto& l : logs) n += l.rfind(prefix, 0) == 0;
        return n;
    }

    std::string folder;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> logs;
    std::shared_ptr<ui::UiRoot> root;
    std::shared_ptr<SceneObject> framework;
    std::shared_ptr<fw::EventComponent> events;
    std::shared_ptr<fw::ResourceComponent> resource;
    std::shared_ptr<fw::UIComponent> uiManager;
    std::shared_ptr<UIPackageManager> packages;
    std::shared_ptr<UINativeComponent> native;
    // Stays 0 until OpenLoading stores the id of the opened form.
    std::int32_t loadingId = 0;
    ui::PointerClicker clicker;
};

}  // namespace vornel::game::test

/*
 * Gives the UI tests an engine that runs frame by frame, a temporary folder for its files, and
 * helpers that write forms, packages and pictures there. SetUp clears static state, redirects the
 * application paths and the log, starts the engine and builds the framework object; TearDown drops
 * the engine and resets the global state for the next test. Tests move time on with Step or
 * StepUntil and search the captured messages with Logged. A derived SetUp must call this one
 * before it writes files, because the paths are set here.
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
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/entity/EntityComponent.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/ui/UIComponent.h"
#include "platform/tween/TweenManager.h"
#include "platform/uikit/Stage.h"
#include "platform/uikit/UiConfig.h"
#include "platform/uikit/UiObjectFactory.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiRoot.h"
#include "src/app/ClientApp.h"
#include "src/ui/LoaderExtension.h"
#include "src/ui/UINativeComponent.h"
#include "src/ui/UIPackageManager.h"
#include "src/ui/UiTypes.h"

namespace vornel::game::test {

// Appends v with the highest byte first, as PNG stores numbers: the shift runs through 24, 16, 8
// and 0, so 13 becomes the bytes 0, 0, 0, 13.
inline void Put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The signature and header chunk of a PNG image: all a texture reads of it.
inline std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string out = "\x89PNG\r\n\x1A\n";
    // The length of the header chunk's data: two four-byte sizes and five single bytes make 13.
    Put32(out, 13);
    out += "IHDR";
    Put32(out, width);
    Put32(out, height);
    // The length 5 is needed because the literal contains zero bytes; without it the string would
    // end after the second byte.
    out += std::string("\x08\x06\x00\x00\x00", 5);
    Put32(out, 0);
    return out;
}

// A package "common" with a main window, a loader and a picture, as forms use it.
constexpr const char* kCommonPackage = R"(package common
image pic file=pic.png size=4,4
component Main size=200,100
child label text text=hi
child icon loader pos=0,0 size=50,50
)";

// A stepped engine (screen 720 x 1600) with a fresh UI root and temporary content and built-in resources
// folders; the framework object carries the event, resource, UI, entity, UI package and native UI components,
// and the registry is filled.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiTypes();
        fw::ReferencePool::ClearAll();
        ClientApp::ResetStatics();
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vornel-ui-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        Application::Reset();
        Application::SetPersistentDataPath(folder + "/data");
        Application::SetContentPath(folder + "/content");
        Application::SetResourcesPath(folder + "/resources");
        // Set before the engine starts, so that messages from its start are kept too. The lambda
        // captures this, which is why TearDown must restore the default sink before the fixture
        // goes away.
        EngineLog::SetSink([this](const std::string& m, const std::string&, LogType t) {
            logs.push_back(std::string(EngineLog::TypeName(t)) + ": " + m);
        });
        engine = std::make_unique<Engine>();
        ASSERT_TRUE(engine->Start());
        Screen::SetResolution(720, 1600);
        ui::UiRoot::Reset();
        root = ui::UiRoot::Instance();
        framework = SceneObject::Create("Framework");
        events = framework->AddComponent<fw::EventComponent>();
        resource = framework->AddComponent<fw::ResourceComponent>();
        uiManager = framework->AddComponent<fw::UIComponent>();
        entities = framework->AddComponent<fw::EntityComponent>();
        packages = framework->AddComponent<UIPackageManager>();
        native = framework->AddComponent<UINativeComponent>();
        ClientApp::FillRegistry();
        LoaderExtension::Install();
        Step();
    }

    void TearDown() override {
        // The engine goes first, while the toolkit state, the log sink and the files are still in
        // place for whatever its shutdown uses.
        engine.reset();
        ui::UiRoot::Reset();
        ui::UiPackage::RemoveAllPackages();
        ui::UiPackage::SetBranch("");
        ui::UiObjectFactory::Clear();
        ui::UiConfig::Reset();
        tween::TweenManager::Instance().KillAll();
        ClientApp::ResetStatics();
        EngineLog::RestoreDefaultSink();
        fw::ReferencePool::ClearAll();
        Application::Reset();
        // With an error code, remove_all reports a failure here and does not throw out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Time advances by a fixed dt and not by the clock, so results are repeatable: ten default
    // frames make 0.2 seconds.
    void Step(int frames = 1, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) engine->Step(dt);
    }
    // Tests done() before the first step, so a condition that already holds costs no frame, and
    // returns false when the frames run out. The sleep gives background work real time to finish,
    // at least about half a second over 500 frames. done() may run more than once a frame, so it
    // should only look and change nothing.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 500) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Step();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // The assertion leaves only this helper: a failed write marks the test as failed, but the
    // caller goes on.
    void WriteFile(const std::string& path, const std::string& text) {
        ASSERT_TRUE(FileUtil::WriteAllText(path, text)) << path;
    }
    void WriteContent(const std::string& assetName, const std::string& text) {
        WriteFile(Application::ContentFile(assetName), text);
    }
    void WriteResource(const std::string& name, const std::string& text) {
        WriteFile(Application::ResourcesPath() + "/" + name, text);
    }

    // A form template of the package "common" carrying `logic`, with the package's files beside it.
    static std::string FormTemplate(const std::string& name, const std::string& logic) {
        // The pieces are joined as plain text, so name and logic must not contain characters that
        // JSON would need escaped.
        return R"({"name": ")" + name + R"(", "components": [
            {"type": "UIAssets", "fields": {"PackageName": "common",
              "Depends": [{"asset": "common_fui.bytes"}, {"asset": "pic.png"}]}},
            {"type": ")" +
               logic + R"("}]})";
    }
    void WritePackageFiles(const std::string& folderPath) {
        WriteFile(folderPath + "/common_fui.bytes", kCommonPackage);
        WriteFile(folderPath + "/pic.png", PngHeader(4, 4));
    }

    // Input in stage coordinates (screen pixels, top-left origin).
    static void MouseTo(const Vector2& stage) { Input::InjectMousePosition(ui::Stage::ToScreen(stage)); }

    bool Logged(const std::string& part) const {
        // Lines are stored as type, colon and message, so a part such as "Error: common" checks
        // the level as well as the text.
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::string folder;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> logs;
    std::shared_ptr<ui::UiRoot> root;
    std::shared_ptr<SceneObject> framework;
    std::shared_ptr<fw::EventComponent> events;
    std::shared_ptr<fw::ResourceComponent> resource;
    std::shared_ptr<fw::UIComponent> uiManager;
    std::shared_ptr<fw::EntityComponent> entities;
    std::shared_ptr<UIPackageManager> packages;
    std::shared_ptr<UINativeComponent> native;
};

}  // namespace vornel::game::test

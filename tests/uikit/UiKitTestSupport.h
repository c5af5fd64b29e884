/*
 * Gives the UI tests a common fixture and a demo package. The fixture starts an engine and a new
 * root before each test and afterwards clears the toolkit's global state, so that one test does
 * not leak into the next. Tests move time with Frames, send input with MouseTo and Click, and
 * offer resources through `assets`. What happened can be read back from `log` and `requests`.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Any.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "platform/tween/TweenManager.h"
#include "platform/uikit/Stage.h"
#include "platform/uikit/UiConfig.h"
#include "platform/uikit/UiKitTypes.h"
#include "platform/uikit/UiObjectFactory.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiRoot.h"

namespace vornel::ui::test {

// Copies the characters without a terminating zero, so the size equals the length of the text.
inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A started engine stepped by hand (screen 1920 x 1080), a fresh root, no packages, and a captured engine log.
class UiKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiKitTypes();
        // Installed before the engine is created, so messages from its start are captured too. The
        // sink writes into this fixture and must be replaced before the fixture goes away. An
        // entry reads as type name, colon, message.
        EngineLog::SetSink([this](const std::string& m, const std::string&, LogType t) {
            log.push_back(std::string(EngineLog::TypeName(t)) + ": " + m);
        });
        engine = std::make_unique<Engine>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an
        // engine that did not start.
        ASSERT_TRUE(engine->Start());
        Screen::SetResolution(1920, 1080);
        // Dropping any earlier root first makes Instance create a new one, at a time when the
        // resolution is already set.
        UiRoot::Reset();
        root = UiRoot::Instance();
    }
    void TearDown() override {
        UiRoot::Reset();
        // The packages hold a load callback that captures this fixture, so they have to go before
        // it does.
        UiPackage::RemoveAllPackages();
        UiPackage::SetBranch("");
        UiObjectFactory::Clear();
        UiConfig::Reset();
        tween::TweenManager::Instance().KillAll();
        engine.reset();
        // Comes last so that messages from the steps above still reach `log`.
        EngineLog::RestoreDefaultSink();
    }

    // With the default step, ten frames make one second.
    void Frames(int n = 1, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }

    // Input in stage coordinates (screen pixels, top-left origin); the engine's input is y up.
    void MouseTo(const Vector2& stage) { Input::InjectMousePosition(Stage::ToScreen(stage)); }
    // Pointer to the position, button 0 down, a frame, button 0 up, a frame.
    void Click(const Vector2& stage) {
        MouseTo(stage);
        Input::InjectMouseButtonDown(0);
        // The frame between down and up lets the press be handled before the release arrives.
        Frames();
        Input::InjectMouseButtonUp(0);
        Frames();
    }

    // Registers a description whose resources come from `assets` by file name without extension.
    std::shared_ptr<UiPackage> Add(const std::string& description, const std::string& name) {
        return UiPackage::AddPackage(ToBytes(description), name,
                                     [this](const std::string& file, const std::string& ext, const std::string& type) {
                                         // Noted before the lookup, so requests for resources that
                                         // are missing from `assets` are recorded as well.
                                         requests.push_back(file + ext + " " + type);
                                         auto it = assets.find(file);
                                         // An unknown name gives a null resource instead of an
                                         // error, so a test can add a package without supplying
                                         // its files. The map keeps its own reference to each
                                         // resource, hence no destroy method.
                                         return LoadedResource{it == assets.end() ? nullptr : it->second,
                                                               DestroyMethod::None};
                                     });
    }

    // Compares the whole entry, including the type name in front. LoggedContaining accepts any
    // part of an entry.
    bool Logged(const std::string& entry) const {
        for (const auto& l : log)
            if (l == entry) return true;
        return false;
    }
    bool LoggedContaining(const std::string& part) const {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // The pixel data is empty; name and size are enough for layout and identity checks.
    static std::shared_ptr<Texture2D> Texture(const std::string& name, int w, int h) {
        return std::make_shared<Texture2D>(name, w, h, Bytes{});
    }
    static std::shared_ptr<AudioClip> Clip(const std::string& name) {
        return std::make_shared<AudioClip>(name, 1, 44100, 4410);
    }

    std::unique_ptr<Engine> engine;
    std::shared_ptr<UiRoot> root;
    std::vector<std::string> log;
    // Looked up when a resource is requested, not when the package is added, so an entry must be
    // in place before its first use.
    std::map<std::string, std::shared_ptr<Object>> assets;
    std::vector<std::string> requests;
};

// A package with one of each kind, used by several tests.
inline const char* kDemoPackage = R"(# a package for the toolkit's tests
package demo
image bg file=bg.png size=100,50
image banner file=banner.png file@English=banner_en.png size=200,40
sound click file=click.wav
movieclip spin file=spin.png size=32,32 frames=8 interval=0.1
component Btn size=100,40 extension=button
  controller button pages=up,down
  child title text size=100,40 text="OK" fontSize=20 align=center
component Bar size=200,20 extension=progressbar
  child bar graph size=200,20 shape=rect fillColor=#00ff00
  child title text size=200,20
component Item size=100,30
  child title text text="item"
component Main size=720,1280
  controller c1 pages=progress,box,agree selected=0
  child n6 text pos=10,10 size=300,30 text="Loading" text@English="Loading EN" pages=c1:0
  child ok button item=Btn pos=100,200 title="Yes" pages=c1:1,2
  child bar progressbar item=Bar pos=10,600 value=37 max=100
  child img loader pos=0,0 size=720,1280 url=ui://demo/bg fill=scaleFree
  child list list pos=0,700 size=200,300 defaultItem=ui://demo/Item items=3
  child wait component item=Item pages=c1:1
  child spinner movieclip item=spin pos=5,5
  transition t0
  tween target=n6 property=alpha from=0 to=1 duration=0.5
  transition blink autoPlay=true times=-1
  tween target=wait property=alpha to=0 duration=0.2
)";

}  // namespace vornel::ui::test

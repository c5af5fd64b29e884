/*
 * Gives tests a started engine whose time moves only when Frames is called, with the log collected
 * in memory and files kept in a temporary folder of their own. SetUp and TearDown also handle
 * process-wide state, such as the log sink, the paths and running tweens, so one test does not
 * disturb the next. The Lua machine is created on first use.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialValue.h"
#include "platform/luabind/LuaState.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "src/util/UtilTypes.h"

namespace vornel::game::test {

// A started engine stepped by hand, the engine log captured, a temporary folder as the persistent data and
// content folders, and (on demand) a Lua machine that sees the registered types.
class UtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUtilTypes();
        // The default ease is static and tests change it, so each one starts from a known value.
        tween::Tween::SetDefaultEase(tween::Ease::OutQuad);
        // The sink holds a pointer to this fixture, so TearDown must restore the default one
        // before the object is gone.
        EngineLog::SetSink([this](const std::string& m, const std::string&, LogType t) {
            log.push_back(std::string(EngineLog::TypeName(t)) + ": " + m);
        });
        char pattern[] = "/tmp/vornel-util-XXXXXX";
        // mkdtemp replaces the X characters in place, which is why the pattern is a writable array
        // and is copied only afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        Application::SetPersistentDataPath(folder + "/persistent");
        Application::SetContentPath(folder + "/content");
        engine = std::make_unique<Engine>();
        ASSERT_TRUE(engine->Start());
    }
    void TearDown() override {
        tween::TweenManager::Instance().KillAll();  // drop Lua callbacks before the machine goes
        lua.reset();
        engine.reset();
        Application::Reset();
        EngineLog::RestoreDefaultSink();
        std::error_code ec;
        // The error_code overload reports trouble without throwing, so a failed clean-up does not
        // fail the test.
        std::filesystem::remove_all(folder, ec);
    }

    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }

    lua::LuaState& Lua() {
        if (!lua) {
            // Types are exposed once, when the machine is made; later calls share it, so globals
            // set by one Run are there for the next.
            lua = std::make_unique<lua::LuaState>();
            lua->ExposeTypes();
        }
        return *lua;
    }
    std::vector<Any> Run(const std::string& code) { return Lua().DoString(code, "test"); }

    bool Logged(const std::string& part) const {
        // Entries look like \"type: message\", so a search can match the type as well.
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // A material named `name` that has the given float properties (value 0).
    static std::shared_ptr<Material> MaterialWith(const std::string& name, const std::vector<std::string>& floats,
                                                  const std::vector<std::string>& colours = {},
                                                  const std::vector<std::string>& textures = {}) {
        // Without a shader the material has just the properties declared here, which lets a test
        // decide what a fade will find.
        auto m = std::make_shared<Material>(nullptr);
        m->SetName(name);
        for (const auto& f : floats) m->DeclareProperty(f, MaterialValue::Float(0));
        for (const auto& c : colours) m->DeclareProperty(c, MaterialValue::Colour(Color(0, 0, 0, 0)));
        for (const auto& t : textures) m->DeclareProperty(t, MaterialValue::Texture(nullptr));
        return m;
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<lua::LuaState> lua;
    std::vector<std::string> log;
    std::string folder;
};

}  // namespace vornel::game::test

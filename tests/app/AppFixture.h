/*
 * Gives the app tests a started engine on top of empty temporary folders. The process-wide state
 * in Application and ClientApp is reset before the engine starts, and after a test the engine goes
 * first, then the statics, then the files.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "src/app/AppTypes.h"
#include "src/app/ClientApp.h"

namespace vornel::game::test {

// A fresh engine with a temporary persistent data folder and the registry's statics reset.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAppTypes();
        // The test name and the process id keep test processes that run side by side out of each
        // other's folders. The folder is removed first in case an earlier run with the same id
        // left one behind.
        dir_ = std::filesystem::temp_directory_path() /
               ("vornel-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Application::Reset();
        Application::SetPersistentDataPath(dir_.string() + "/data");
        Application::SetResourcesPath(dir_.string() + "/Resources");
        Application::SetContentPath(dir_.string() + "/content");
        ClientApp::ResetStatics();
        engine_ = std::make_unique<Engine>();
        engine_->Start();
    }
    void TearDown() override {
        // The engine is destroyed while the statics and the folder are still there, since
        // components may use both as they go.
        engine_.reset();
        ClientApp::ResetStatics();
        std::filesystem::remove_all(dir_);
    }

    std::string Dir() const { return dir_.string(); }

    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace vornel::game::test

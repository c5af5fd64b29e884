/*
 * Gives each test a started engine and a root object. Application state and the reference pools
 * are process-wide, so they are reset on both sides of a test.
 */
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/FrameworkTypes.h"
#include "platform/framework/ReferencePool.h"
#include "tests/framework/TempFolder.h"

namespace vornel::fw::test {

// A started, stepped engine whose persistent data folder is a fresh temporary folder.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFrameworkTypes();
        ReferencePool::ClearAll();
        Application::Reset();
        Application::SetPersistentDataPath(folder.Path().string());
        engine = std::make_unique<Engine>();
        // A fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(engine->Start());
        root = SceneObject::Create("Framework");
    }
    void TearDown() override {
        // The engine goes first, so whatever its shutdown returns to the pools is cleared below.
        engine.reset();
        Application::Reset();
        ReferencePool::ClearAll();
    }

    // Declared first, hence destroyed last, after the engine and root.
    TempFolder folder;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<SceneObject> root;
};

}  // namespace vornel::fw::test

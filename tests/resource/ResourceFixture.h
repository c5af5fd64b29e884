#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Time.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/resource/ResourceTypes.h"
#include "platform/framework/resource/VersionList.h"
#include "tests/framework/EngineFixture.h"
#include "tests/framework/LogCapture.h"

namespace vornel::fw::test {

// What one LoadAsset delivered, with the frame it arrived in.
struct Outcome {
    bool success = false;
    std::string assetName;
    std::shared_ptr<Object> asset;
    LoadResourceStatus status = LoadResourceStatus::NotExist;
    std::string message;
    Any userData;
    std::int32_t frame = 0;
};

// Records the engine log's exceptions (what component hooks threw) while it lives.
class ExceptionCapture {
public:
    ExceptionCapture() {
        EngineLog::SetSink([this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Exception) messages.push_back(message);
        });
    }
    ~ExceptionCapture() { EngineLog::RestoreDefaultSink(); }
    ExceptionCapture(const ExceptionCapture&) = delete;
    ExceptionCapture& operator=(const ExceptionCapture&) = delete;

    std::vector<std::string> messages;
};

// An engine with a resource component whose content folder is "content" below the test's temporary folder.
class ResourceFixture : public EngineFixture {
protected:
    void SetUp() override {
        RegisterResourceTypes();
        EngineFixture::SetUp();
        content = folder.File("content");
        Application::SetContentPath(content);
        resource = root->AddComponent<ResourceComponent>();
    }

    void Write(const std::string& assetName, const std::string& text) {
        ASSERT_TRUE(FileUtil::WriteAllText(FileUtil::Join(content, assetName), text));
    }

    // Writes the version list of the named files (already in the content folder) at the content root.
    void Pack(const std::vector<std::string>& names, std::int32_t patch = 7) {
        VersionList list(patch);
        for (const auto& name : names) {
            auto bytes = FileUtil::ReadAllBytes(FileUtil::Join(content, name));
            ASSERT_TRUE(bytes) << name;
            std::int32_t hash = VersionList::HashCode(*bytes);
            list.Add({name, static_cast<std::int64_t>(bytes->size()), hash, static_cast<std::int64_t>(bytes->size()), hash});
        }
        auto text = list.Serialize();
        ASSERT_TRUE(FileUtil::WriteAllBytes(FileUtil::Join(content, VersionList::kFileName), text));
    }

    void UsePackage() {
        resource->SetEditorResourceMode(false);
        resource->SetResourceMode(ResourceMode::Package);
    }

    // Package mode with a successfully read version list.
    void InitPackage() {
        UsePackage();
        bool done = false;
        resource->InitResources([&] { done = true; });
        ASSERT_TRUE(StepUntil([&] { return done; })) << resource->InitResourcesError();
    }

    // Steps frames until the condition holds; false after a bound (workers need a little real time).
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            engine->Step(0.02f);
            if (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    // Starts a load whose outcome lands in the returned slot.
    std::shared_ptr<std::optional<Outcome>> Load(const std::string& assetName, const Any& userData = {}) {
        auto slot = std::make_shared<std::optional<Outcome>>();
        resource->LoadAsset(
            assetName,
            [slot](const std::string& name, std::shared_ptr<Object> asset, float, const Any& data) {
                *slot = Outcome{true, name, std::move(asset), {}, {}, data, Time::FrameCount()};
            },
            [slot](const std::string& name, LoadResourceStatus status, const std::string& message, const Any& data) {
                *slot = Outcome{false, name, nullptr, status, message, data, Time::FrameCount()};
            },
            userData);
        return slot;
    }

    // Loads and waits for the outcome.
    Outcome LoadNow(const std::string& assetName) {
        auto slot = Load(assetName);
        EXPECT_TRUE(StepUntil([&] { return slot->has_value(); })) << assetName << " was never delivered";
        return slot->value_or(Outcome{});
    }

    std::string content;
    std::shared_ptr<ResourceComponent> resource;
};

}  // namespace vornel::fw::test

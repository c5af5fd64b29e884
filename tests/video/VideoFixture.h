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

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/video/VideoClip.h"
#include "platform/engine/video/VideoPlayer.h"
#include "platform/engine/video/VideoTypes.h"

namespace vornel::test {

// The clips made for these tests (tests/video/data, see tools/MakeClip.cpp): short, small and silent.
struct ClipFile {
    const char* file;
    double length;
    std::int32_t width;
    std::int32_t height;
    double frameRate;
    std::int64_t frameCount;
};
inline constexpr ClipFile kMp4{"clip.mp4", 2.0, 64, 48, 10, 20};
inline constexpr ClipFile kWebm{"clip.webm", 3.0, 96, 64, 12, 36};
inline constexpr ClipFile kMov{"clip.mov", 2.5, 48, 32, 8, 20};

inline std::string DataFile(const std::string& name) {
    const char* source = std::getenv("VORNEL_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/video/data/" + name;
}

inline Bytes ReadData(const std::string& name) {
    auto bytes = FileUtil::ReadAllBytes(DataFile(name));
    EXPECT_TRUE(bytes.has_value()) << DataFile(name) << " (is VORNEL_SOURCE_DIR set?)";
    return bytes.value_or(Bytes{});
}

// Runs a callback in its Update, to act from inside a frame.
class FrameProbe final : public Component {
public:
    void Update() override {
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
};

// What a player reported, with the frames it arrived in.
struct PlayerJournal {
    std::vector<std::int32_t> prepared;
    std::vector<std::int32_t> ended;
    std::vector<std::string> errors;
    std::vector<std::int32_t> errorFrames;
};

struct LogEntry {
    LogType type;
    std::string message;
};

// A stepped engine with temporary content and persistent data folders and a captured log. Frames are 0.125 s,
// a value that adds up exactly.
class VideoTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.125f;

    void SetUp() override {
        RegisterVideoTypes();
        Application::Reset();
        char pattern[] = "/tmp/vornel-video-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        Application::SetPersistentDataPath(folder + "/data");
        Application::SetContentPath(folder + "/content");
        EngineLog::SetSink([this](const std::string& m, const std::string&, LogType t) { logs.push_back({t, m}); });
        engine = std::make_unique<Engine>();
        engine->Start();
    }

    void TearDown() override {
        engine.reset();
        EngineLog::RestoreDefaultSink();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        Application::Reset();
    }

    // A file below the test's folder holding the bytes.
    std::string WriteFile(const std::string& name, const Bytes& bytes) {
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(FileUtil::WriteAllBytes(path, bytes)) << path;
        return path;
    }

    // A player on a new object whose notifications go into `journal`; nothing plays by itself.
    std::shared_ptr<VideoPlayer> MakePlayer(PlayerJournal& journal, const std::string& url = {}) {
        auto player = SceneObject::Create("video")->AddComponent<VideoPlayer>();
        player->SetPlayOnAwake(false);
        player->SetSource(VideoSource::Url);
        player->SetUrl(url);
        player->PrepareCompleted().Add([&journal](auto&) { journal.prepared.push_back(Time::FrameCount()); });
        player->LoopPointReached().Add([&journal](auto&) { journal.ended.push_back(Time::FrameCount()); });
        player->ErrorReceived().Add([&journal](auto&, const std::string& message) {
            journal.errors.push_back(message);
            journal.errorFrames.push_back(Time::FrameCount());
        });
        return player;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kFrame);
    }

    // Steps frames until the condition holds; false after a bound (the demuxer's worker needs real time).
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            engine->Step(kFrame);
            if (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    // Steps until the player's preparation ended one way or the other.
    bool WaitPrepared(const PlayerJournal& journal) {
        return StepUntil([&] { return !journal.prepared.empty() || !journal.errors.empty(); });
    }

    int CountLogs(LogType type, const std::string& containing) const {
        int n = 0;
        for (const auto& l : logs) n += l.type == type && l.message.find(containing) != std::string::npos;
        return n;
    }

    std::string folder;
    std::unique_ptr<Engine> engine;
    std::vector<LogEntry> logs;
};

}  // namespace vornel::test

/*
 * Runs downloads against a local file server on an engine that is stepped by hand, and keeps what
 * the download events reported. SetUp subscribes a handler for start, update, success and failure,
 * and these handlers copy fields of the delivered record into `seen`, in delivery order. A test
 * puts a file on the server, adds a download, steps frames until a condition holds, and then
 * queries `seen` by serial id. The static helpers at the end prepare and inspect files on disk.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/framework/EventComponent.h"
#include "platform/framework/download/DownloadComponent.h"
#include "platform/framework/download/DownloadFailureEventArgs.h"
#include "platform/framework/download/DownloadStartEventArgs.h"
#include "platform/framework/download/DownloadSuccessEventArgs.h"
#include "platform/framework/download/DownloadTypes.h"
#include "platform/framework/download/DownloadUpdateEventArgs.h"
#include "tests/download/DownloadServer.h"
#include "tests/framework/EngineFixture.h"

namespace vornel::fw::test {

// What a handler saw of one delivered record (records are cleared after delivery).
struct Seen {
    enum class Kind { Start, Update, Success, Failure };
    Kind kind;
    std::int32_t serialId = 0;
    std::string path;
    std::string uri;
    std::int64_t length = 0;
    std::string error;  // Failure
    Any userData;
    std::thread::id thread;
    std::chrono::steady_clock::time_point when;
};

// An engine whose framework object carries an event component and a download component, with every
// delivered download event recorded, and a loopback file server.
class DownloadFixture : public EngineFixture {
protected:
    // `events` must be assigned before the first Record call, because Record subscribes through
    // it.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterDownloadTypes();
        events = root->AddComponent<EventComponent>();
        download = root->AddComponent<DownloadComponent>();
        Record<DownloadStartEventArgs>(Seen::Kind::Start);
        Record<DownloadUpdateEventArgs>(Seen::Kind::Update);
        Record<DownloadSuccessEventArgs>(Seen::Kind::Success);
        // Failure does not go through Record because it also copies ErrorMessage, which Record
        // leaves empty.
        events->Subscribe(DownloadFailureEventArgs::EventId(), [this](auto, std::shared_ptr<GameEventArgs> e) {
            auto r = std::static_pointer_cast<DownloadFailureEventArgs>(e);
            seen.push_back({Seen::Kind::Failure, r->SerialId, r->DownloadPath, r->DownloadUri, r->CurrentLength,
                            r->ErrorMessage, r->UserData, std::this_thread::get_id(), std::chrono::steady_clock::now()});
        });
    }

    template <class E>
    void Record(Seen::Kind kind) {
        events->Subscribe(E::EventId(), [this, kind](auto, std::shared_ptr<GameEventArgs> e) {
            // The cast is unchecked. It holds because E supplies both the event id subscribed to
            // and the type cast to.
            auto r = std::static_pointer_cast<E>(e);
            // The values follow the field order of Seen, so reordering that struct means changing
            // both push_back calls.
            seen.push_back({kind, r->SerialId, r->DownloadPath, r->DownloadUri, r->CurrentLength, {}, r->UserData,
                            std::this_thread::get_id(), std::chrono::steady_clock::now()});
        });
    }

    // Steps frames until the condition holds; false when it still fails after the given time.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            // The condition is tested before the deadline, so one that already holds steps no
            // frame, and the last frame's effect still counts.
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame();
        }
        return true;
    }
    void Frame() {
        // Engine time and real time differ: 100 frames are 1 s for the engine but at least 0.2 s
        // of real time. The sleep lets the server's threads work between steps.
        engine->Step(0.01f);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // The records delivered for one download since `from` (an index into seen), in delivery order.
    std::vector<Seen> Of(std::int32_t serialId, std::size_t from = 0) const {
        std::vector<Seen> out;
        for (std::size_t i = from; i < seen.size(); ++i)
            if (seen[i].serialId == serialId) out.push_back(seen[i]);
        return out;
    }
    // Counts the ends instead of looking for one, so a test can also notice a download that ended
    // twice.
    int Ends(std::int32_t serialId, std::size_t from = 0) const {
        int n = 0;
        for (const auto& s : Of(serialId, from))
            if (s.kind == Seen::Kind::Success || s.kind == Seen::Kind::Failure) ++n;
        return n;
    }
    // True after a failure as well; the kind of the record tells which end it was.
    bool Finished(std::int32_t serialId, std::size_t from = 0) const { return Ends(serialId, from) > 0; }
    // Searches `seen` from its beginning, and an empty list counts as finished.
    bool AllFinished(const std::vector<std::int32_t>& ids) const {
        for (auto id : ids)
            if (!Finished(id)) return false;
        return true;
    }

    std::string Path(const std::string& name) const { return folder.File(name); }

public:
    static std::string Temp(const std::string& path) { return path + DownloadComponent::kTempSuffix; }

    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
    // A file that cannot be opened reads as "", the same as an empty one; Exists or SizeOf tells
    // them apart.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& path, const std::string& content) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream closes at the end of the statement, so the file is written out
        // before the caller goes on.
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::int64_t SizeOf(const std::string& path) {
        // The error code overload does not throw for a missing file, which gives -1, while an
        // empty file gives 0.
        std::error_code ec;
        auto n = std::filesystem::file_size(path, ec);
        return ec ? -1 : static_cast<std::int64_t>(n);
    }
    // n bytes that differ from offset to offset, so that a misplaced range shows.
    static std::string Content(std::size_t n, unsigned seed) {
        std::string s(n, '\0');
        std::uint32_t x = seed * 2654435761u + 1;
        for (auto& c : s) {
            // Unsigned arithmetic wraps, so equal seeds give equal bytes, and a shorter content is
            // a prefix of a longer one. With seed 0, x goes from 1 to 1015568748, whose top byte
            // is 60.
            x = x * 1664525u + 1013904223u;
            // Takes the top byte because the low bits of such a generator repeat after a short
            // period.
            c = static_cast<char>(x >> 24);
        }
        return s;
    }

protected:
    DownloadServer server;
    std::shared_ptr<EventComponent> events;
    std::shared_ptr<DownloadComponent> download;
    std::vector<Seen> seen;
    int frames = 0;
};

}  // namespace vornel::fw::test

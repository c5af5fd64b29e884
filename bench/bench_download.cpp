// The download manager on loopback, against raw libcurl fetching the same files in the same run:
//  - 200 files of 64 KiB, and one file of 64 MiB, through DownloadComponent (three agents; each file written
//    into "<path>.download", renamed into place, its events delivered on the main thread), against a curl multi
//    handle running three transfers at a time that write each file straight to its place;
//  - with checked:1 the component also verifies each file's length and CRC-32 (as the resource update does);
//  - the longest frame (Engine::Step, which runs the component's Update and delivers its events) while the
//    files download, reported as max_frame_ms.
// Counters: component_MiB_per_s, raw_curl_MiB_per_s, component_vs_raw (their ratio), component_files_per_s.
// The frame loop steps the engine and sleeps 0.1 ms, so the end of a batch is seen within two short frames.
#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <httplib.h>
#include <zlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/download/DownloadComponent.h"
#include "platform/framework/download/DownloadFailureEventArgs.h"
#include "platform/framework/download/DownloadSuccessEventArgs.h"
#include "platform/framework/download/DownloadTypes.h"

namespace {

using namespace vornel;
using Clock = std::chrono::steady_clock;

constexpr int kSmallCount = 200;
constexpr std::size_t kSmallBytes = 64 * 1024;
constexpr std::size_t kLargeBytes = 64 * 1024 * 1024;
constexpr std::size_t kWriteBytes = 256 * 1024;  // per write of the server

// Serves /small/<n> (64 KiB) and /large (64 MiB) from memory on 127.0.0.1, keeping connections alive.
class FileServer {
public:
    FileServer() : small_(kSmallBytes, 's'), large_(kLargeBytes, 'l') {
        server_.set_tcp_nodelay(true);
        server_.set_keep_alive_max_count(1 << 20);
        server_.Get(R"(/small/(\d+))", [this](const httplib::Request&, httplib::Response& res) { Serve(small_, res); });
        server_.Get("/large", [this](const httplib::Request&, httplib::Response& res) { Serve(large_, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FileServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    static void Serve(const std::string& content, httplib::Response& res) {
        res.set_content_provider(content.size(), "application/octet-stream",
                                 [&content](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     return sink.write(content.data() + offset, std::min(length, kWriteBytes));
                                 });
    }

    std::string small_;
    std::string large_;
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};

FileServer& Server() {
    static FileServer server;
    return server;
}

// A folder of its own below the system's temporary folder, removed at exit.
const std::filesystem::path& Folder() {
    static const struct Scratch {
        Scratch() : path(std::filesystem::temp_directory_path() / ("vornel_bench_download_" + std::to_string(::getpid()))) {
            std::filesystem::create_directories(path / "component");
            std::filesystem::create_directories(path / "raw");
        }
        ~Scratch() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::filesystem::path path;
    } scratch;
    return scratch.path;
}

// An engine with the framework's event pool and the download manager, counting delivered results.
class Runtime {
public:
    Runtime() {
        static const bool once = [] {
            fw::RegisterDownloadTypes();
            EngineLog::SetSink([](const std::string&, const std::string&, LogType) {});
            return true;
        }();
        (void)once;
        engine_ = std::make_unique<Engine>();
        engine_->Start();
        root_ = SceneObject::Create("Framework");
        auto events = root_->AddComponent<fw::EventComponent>();
        download = root_->AddComponent<fw::DownloadComponent>();
        events->Subscribe(fw::DownloadSuccessEventArgs::EventId(), [this](auto, auto) { ++succeeded; });
        events->Subscribe(fw::DownloadFailureEventArgs::EventId(), [this](auto, std::shared_ptr<fw::GameEventArgs> e) {
            ++failed;
            error = std::static_pointer_cast<fw::DownloadFailureEventArgs>(e)->ErrorMessage;
        });
        engine_->Step(0);
    }
    ~Runtime() { engine_.reset(); }

    // Steps frames until `count` downloads have ended; false on a failure.
    bool Run(int count) {
        while (succeeded + failed < count) {
            auto t0 = Clock::now();
            engine_->Step(1.0f / 60.0f);
            longestFrame = std::max(longestFrame, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        bool ok = failed == 0;
        succeeded = failed = 0;
        return ok;
    }

    std::shared_ptr<fw::DownloadComponent> download;
    int succeeded = 0;
    int failed = 0;
    std::string error;
    double longestFrame = 0.0;

private:
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<SceneObject> root_;
};

// A curl multi handle fetching URLs into files, three at a time, with the handles and connections kept
// between batches.
class RawFetcher {
public:
    RawFetcher() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        for (int i = 0; i < 3; ++i) idle_.push_back(curl_easy_init());
    }
    ~RawFetcher() {
        for (CURL* e : idle_) curl_easy_cleanup(e);
        curl_multi_cleanup(multi_);
    }

    // False when a transfer failed.
    bool Fetch(const std::vector<std::pair<std::string, std::string>>& jobs) {
        std::deque<std::pair<std::string, std::string>> pending(jobs.begin(), jobs.end());
        int active = 0;
        bool ok = true;
        while (!pending.empty() || active > 0) {
            while (!pending.empty() && !idle_.empty()) {
                CURL* e = idle_.back();
                idle_.pop_back();
                std::FILE* f = std::fopen(pending.front().second.c_str(), "wb");
                curl_easy_setopt(e, CURLOPT_URL, pending.front().first.c_str());
                curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Write);
                curl_easy_setopt(e, CURLOPT_WRITEDATA, f);
                curl_easy_setopt(e, CURLOPT_PRIVATE, f);
                curl_multi_add_handle(multi_, e);
                pending.pop_front();
                ++active;
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int queued = 0;
            while (CURLMsg* m = curl_multi_info_read(multi_, &queued)) {
                if (m->msg != CURLMSG_DONE) continue;
                CURL* e = m->easy_handle;
                long status = 0;
                curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
                ok = ok && m->data.result == CURLE_OK && status == 200;
                std::FILE* f = nullptr;
                curl_easy_getinfo(e, CURLINFO_PRIVATE, &f);
                std::fclose(f);
                curl_multi_remove_handle(multi_, e);
                idle_.push_back(e);
                --active;
            }
            if (active > 0) curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
        }
        return ok;
    }

private:
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* file) {
        return std::fwrite(data, size, count, static_cast<std::FILE*>(file));
    }

    CURLM* multi_ = nullptr;
    std::vector<CURL*> idle_;
};

// Runs the same files through the component and through raw libcurl in every iteration, the order
// alternating, each side timed on its own and into targets that do not exist yet (the files of the
// previous iteration are deleted untimed): the ratio then compares the two under the same load.
class Pair {
public:
    // With `checked`, the component also checks each file's length and CRC-32 before moving it into place.
    Pair(std::vector<std::string> urls, std::size_t bytesPerFile, char fill, bool checked)
        : urls_(std::move(urls)), bytesPerFile_(bytesPerFile) {
        if (checked) {
            std::string content(bytesPerFile, fill);
            auto crc = crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(content.data()), content.size());
            check_ = fw::DownloadCheck(static_cast<std::int64_t>(bytesPerFile),
                                       static_cast<std::int32_t>(static_cast<std::uint32_t>(crc)));
        }
        for (std::size_t i = 0; i < urls_.size(); ++i) {
            componentPaths_.push_back((Folder() / "component" / ("f" + std::to_string(i))).string());
            rawJobs_.emplace_back(urls_[i], (Folder() / "raw" / ("f" + std::to_string(i))).string());
        }
    }

    void Run(benchmark::State& state) {
        bool rawFirst = false;
        for (auto _ : state) {
            state.PauseTiming();
            for (std::size_t i = 0; i < urls_.size(); ++i) {
                std::remove(componentPaths_[i].c_str());
                std::remove(rawJobs_[i].second.c_str());
            }
            state.ResumeTiming();
            if (rawFirst && !RunRaw(state)) return;
            if (!RunComponent(state)) return;
            if (!rawFirst && !RunRaw(state)) return;
            rawFirst = !rawFirst;
        }
        double bytes = static_cast<double>(state.iterations()) * static_cast<double>(urls_.size() * bytesPerFile_);
        double mib = 1024.0 * 1024.0;
        state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * 2);
        state.counters["component_MiB_per_s"] = bytes / mib / componentSeconds_;
        state.counters["raw_curl_MiB_per_s"] = bytes / mib / rawSeconds_;
        state.counters["component_vs_raw"] = rawSeconds_ / componentSeconds_;
        state.counters["component_files_per_s"] =
            static_cast<double>(state.iterations()) * static_cast<double>(urls_.size()) / componentSeconds_;
        state.counters["max_frame_ms"] = runtime_.longestFrame;
    }

private:
    bool RunComponent(benchmark::State& state) {
        auto t0 = Clock::now();
        for (std::size_t i = 0; i < urls_.size(); ++i)
            runtime_.download->AddDownload(componentPaths_[i], urls_[i], check_);
        bool ok = runtime_.Run(static_cast<int>(urls_.size()));
        componentSeconds_ += std::chrono::duration<double>(Clock::now() - t0).count();
        if (!ok) state.SkipWithError(runtime_.error.c_str());
        return ok;
    }
    bool RunRaw(benchmark::State& state) {
        auto t0 = Clock::now();
        bool ok = fetcher_.Fetch(rawJobs_);
        rawSeconds_ += std::chrono::duration<double>(Clock::now() - t0).count();
        if (!ok) state.SkipWithError("a raw transfer failed");
        return ok;
    }

    std::vector<std::string> urls_;
    std::size_t bytesPerFile_;
    fw::DownloadCheck check_;
    std::vector<std::string> componentPaths_;
    std::vector<std::pair<std::string, std::string>> rawJobs_;
    Runtime runtime_;
    RawFetcher fetcher_;
    double componentSeconds_ = 0.0;
    double rawSeconds_ = 0.0;
};

void BM_SmallFiles(benchmark::State& state) {
    std::vector<std::string> urls;
    for (int i = 0; i < kSmallCount; ++i) urls.push_back(Server().Url("/small/" + std::to_string(i)));
    Pair(std::move(urls), kSmallBytes, 's', state.range(0) != 0).Run(state);
}

void BM_LargeFile(benchmark::State& state) {
    Pair({Server().Url("/large")}, kLargeBytes, 'l', state.range(0) != 0).Run(state);
}

}  // namespace

BENCHMARK(BM_SmallFiles)->ArgName("checked")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(4.0);
BENCHMARK(BM_LargeFile)->ArgName("checked")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(4.0);

BENCHMARK_MAIN();

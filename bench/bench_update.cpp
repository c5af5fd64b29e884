// The hot update's longest frame: a stepped-in-real-time run at 60 frames a second (each frame sleeps to its
// 16.7 ms slot) boots through the version check, the install step (switched off) and the resource update of a
// patch of 64 MiB in eight files of incompressible data from a loopback server, with the loading screen open and
// its progress refreshed by every file event. The measured stretch runs from the version check's enter to the
// change to the preload; each iteration starts with an empty read-write folder and a new engine.
// Counters: max_frame_ms (goal: under 20), first_frame_ms and max_later_frame_ms (the longest first frame, which
// builds the loading screen and enters the version check, and the longest of the others), mean_frame_ms, frames,
// update_MiB_per_s.
#include <benchmark/benchmark.h>

#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/BaseComponent.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ProcedureComponent.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/SettingComponent.h"
#include "platform/framework/download/DownloadComponent.h"
#include "platform/framework/resource/PatchLayout.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/resource/VersionList.h"
#include "platform/framework/webrequest/WebRequestComponent.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiRoot.h"
#include "src/app/ClientApp.h"
#include "src/app/LogHelper.h"
#include "src/app/RuntimeConfig.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/hotupdate/loading/LoadingUILogic.h"
#include "src/hotupdate/preload/ProcedurePreLoad.h"
#include "src/hotupdate/update/ProcedureUpdatableMode.h"
#include "src/hotupdate/update/UpdateTypes.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "src/hotupdate/version/ResourceExtension.h"
#include "src/hotupdate/version/WebRequestEventRegister.h"
#include "platform/uikit/UiTextField.h"
#include "src/lua/Lang.h"
#include "src/ui/UINativeComponent.h"
#include "src/ui/UIPackageManager.h"

namespace {

namespace fs = std::filesystem;
using namespace vornel;
using Clock = std::chrono::steady_clock;

// The repository's built-in resources hold the loading screen and the texts.
const std::string kResources = (fs::path(__FILE__).parent_path() / ".." / "resources").lexically_normal().string();
// Sets both how many blobs are written into patch 2 and the success count expected after the run,
// so the two stay in step when it changes.
constexpr int kFiles = 8;
constexpr std::size_t kFileBytes = 8 * 1024 * 1024;
constexpr auto kFrameSlot = std::chrono::microseconds(16667);
// The path is also the whole text of the preload list, and the file behind it is the one packaged
// file whose content differs between patch 1 and patch 2.
const std::string kMain = "Assets/Game/BuildResources/LuaScripts/main.bytes";

// The process id in the path keeps two runs at the same time out of each other's folders. An empty
// name gives the common root, which main removes at the end.
std::string Scratch(const std::string& name) {
    return (fs::temp_directory_path() / ("vornel-bench-update-" + std::to_string(::getpid())) / name).string();
}

// A linear congruential generator whose unsigned arithmetic wraps, so a seed gives the same bytes
// on each run. One byte is taken from bits 16 to 23 of each state: seed 1 becomes 0x41C67EA6, and
// the first byte is 0xC6.
std::string Noise(std::size_t size, unsigned seed) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        s[i] = static_cast<char>(seed >> 16);
    }
    return s;
}

// The version service and the patch folder on 127.0.0.1.
class Server {
public:
    // Registers the handlers and binds the port but does not listen yet, so Url is usable before
    // Start. The handlers capture this, so the object has to stay at its address, which the
    // unique_ptr in Setup ensures.
    explicit Server(std::string folder) : folder_(std::move(folder)) {
        server_.set_tcp_nodelay(true);
        server_.Post("/vmgmt/api/version", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(answer_, "application/json");
        });
        // The capture takes in slashes too, so the whole path after /files/ is the key into
        // cache_. A name that is not there gets a 404.
        server_.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string name = req.matches[1];
            auto it = cache_.find(name);
            if (it == cache_.end()) {
                res.status = 404;
                return;
            }
            const std::string& body = it->second;
            // The provider is called again with a growing offset until the body is sent, at most
            // 256 KiB a time, so a 1 MiB body takes at least four calls. It holds a reference into
            // cache_, which stays valid because the map does not change once the server runs.
            res.set_content_provider(body.size(), "application/octet-stream",
                                     [&body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         return sink.write(body.data() + offset, std::min<std::size_t>(length, 256 * 1024));
                                     });
        });
        // The system picks a free port, and Url builds on the number stored here.
        port_ = server_.bind_to_any_port("127.0.0.1");
    }
    // Reads the patch folder into memory, then serves it.
    void Start(const std::string& answer) {
        // The answer and the cache are filled before the thread starts and are read-only
        // afterwards, so the handlers need no lock.
        answer_ = answer;
        // Keys are paths relative to the folder with forward slashes, the form in which they
        // arrive in a request. Serving from memory keeps disk reads out of the measured frames.
        for (const auto& e : fs::recursive_directory_iterator(folder_))
            if (e.is_regular_file())
                cache_[fs::relative(e.path(), folder_).generic_string()] = *FileUtil::ReadAllText(e.path().string());
        // listen_after_bind blocks until stop, hence its own thread. The wait that follows makes
        // sure the server is running before Start returns.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server() {
        // Stopping makes listen_after_bind return, so the join can finish. Without the join,
        // destroying a running std::thread would end the process. If Start never ran, there is
        // nothing to join.
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    std::string folder_;
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::string answer_;
    std::map<std::string, std::string> cache_;
};

// Packaged content at patch 1, the patch 2 folder on the server, and the version answer naming it.
struct Setup {
    std::unique_ptr<Server> server;
    // Sum of the compressed lengths in the patch, the amount that update_MiB_per_s is computed
    // from.
    std::int64_t zipBytes = 0;
};

// Builds everything on the first call and returns the same Setup afterwards, with the server
// pointer as the mark that it is done. The server lives until the static is destroyed after main.
Setup& Prepared() {
    static Setup setup;
    if (setup.server) return setup;
    const std::string content = Scratch("content");
    const std::string source = Scratch("patch-source");
    const std::string served = Scratch("server");
    std::vector<std::string> names{game::AssetUtility::GetPreloadFileListPath(), kMain};
    fw::VersionList packaged(1);
    auto put = [](const std::string& root, const std::string& name, const std::string& text) {
        FileUtil::WriteAllText(FileUtil::Join(root, name), text);
    };
    const std::map<std::string, std::string> packagedFiles{{names[0], kMain}, {kMain, "version = 1"}};
    for (const auto& [name, text] : packagedFiles) {
        put(content, name, text);
        const Bytes bytes(text.begin(), text.end());
        const auto length = static_cast<std::int64_t>(bytes.size());
        // The packaged files are stored as they are, so the same length and hash serve for both
        // the plain and the compressed form.
        packaged.Add({name, length, fw::VersionList::HashCode(bytes), length, fw::VersionList::HashCode(bytes)});
    }
    FileUtil::WriteAllBytes(FileUtil::Join(content, fw::VersionList::kFileName), packaged.Serialize());
    // Same text as in the packaged content, so this file is in patch 2 but has not changed. The
    // main script below does change.
    put(source, names[0], kMain);
    put(source, kMain, "version = 2");
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "Assets/Game/BuildResources/Data/blob" + std::to_string(i) + ".bytes";
        // A different seed for each file, 1 to 8, so no two blobs have the same content.
        put(source, name, Noise(kFileBytes, static_cast<unsigned>(i + 1)));
        names.push_back(name);
    }
    setup.server = std::make_unique<Server>(served);
    // Has to come before Start, which reads the served folder just once.
    const fw::PatchLayout::Patch patch = fw::PatchLayout::Write(source, names, 2, served);
    for (const auto& e : patch.List.Entries()) setup.zipBytes += e.ZipLength;
    // Lengths and hashes are taken from the patch just written, so the answer matches what the
    // server holds.
    const std::string record =
        "{\"patchNo\":2,\"whiteList\":1,\"versionListLength\":" + std::to_string(patch.VersionListLength) +
        ",\"versionListHashCode\":" + std::to_string(patch.VersionListHashCode) +
        ",\"versionListZipLength\":" + std::to_string(patch.VersionListZipLength) +
        ",\"versionListZipHashCode\":" + std::to_string(patch.VersionListZipHashCode) + ",\"updateUrlList\":[\"" +
        setup.server->Url("/files/") + "\"]}";
    // Base64 turns the encrypted bytes into text that fits into a JSON string without escaping.
    const std::string sealed =
        game::CryptUtility::ToBase64(game::CryptUtility::AESEncrypt(record, "Tr5uWq8eYn3oKa6j"));
    setup.server->Start("{\"code\":0,\"data\":\"" + sealed + "\",\"message\":\"\"}");
    fs::remove_all(source);
    return setup;
}

void BM_UpdateLongestFrame(benchmark::State& state) {
    game::RegisterUpdateTypes();
    Setup& setup = Prepared();
    // A local whose address goes to FrameworkLog, so the helper is unset again before this
    // function returns.
    game::LogHelper logHelper;
    fw::FrameworkLog::SetLogHelper(&logHelper);
    // Drops the messages, so that writing them out does not add to the frame times.
    EngineLog::SetSink([](const std::string&, const std::string&, LogType) {});
    std::string error;
    game::RuntimeConfig::Current().Reset();
    game::RuntimeConfig::Current().Set(game::RuntimeConfig::VersionServiceUrl, setup.server->Url("/vmgmt/api/version"),
                                       error);
    // These run on across the iterations: the maxima are over all frames of the run, not per
    // iteration.
    double maxFrame = 0, maxFirstFrame = 0, maxLaterFrame = 0, frameSum = 0, updateSeconds = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Clearing the last run's state and pointing the application at its folders is kept out of
        // the benchmark's own time.
        state.PauseTiming();
        fs::remove_all(Scratch("data"));
        Application::Reset();
        game::ClientApp::ResetStatics();
        game::ResourceExtension::Reset();
        fw::ReferencePool::ClearAll();
        ui::UiRoot::Reset();
        Application::SetContentPath(Scratch("content"));
        Application::SetResourcesPath(kResources);
        Application::SetPersistentDataPath(Scratch("data"));
        Application::SetVersion("1.0.5");
        state.ResumeTiming();
        {
            // The inner scope destroys the engine and its components before the UI packages and
            // the root are cleared below.
            Engine engine;
            engine.Start();
            auto root = SceneObject::Create("Framework");
            root->AddComponent<fw::BaseComponent>()->SetEditorResourceMode(false);
            root->AddComponent<fw::EventComponent>();
            root->AddComponent<fw::SettingComponent>();
            auto resource = root->AddComponent<fw::ResourceComponent>();
            resource->SetEditorResourceMode(false);
            resource->SetResourceMode(fw::ResourceMode::Updatable);
            root->AddComponent<fw::WebRequestComponent>();
            root->AddComponent<game::WebRequestEventRegister>();
            root->AddComponent<fw::DownloadComponent>();
            root->AddComponent<game::UIPackageManager>();
            auto native = root->AddComponent<game::UINativeComponent>();
            auto procedures = root->AddComponent<fw::ProcedureComponent>();
            procedures->SetAvailableProcedureTypeNames(
                "ProcedureRequestVersionInfo ProcedureInstall ProcedureUpdatableMode ProcedurePreLoad ProcedureLua");
            procedures->SetEntranceProcedureTypeName("ProcedureRequestVersionInfo");
            game::ClientApp::FillRegistry();
            game::ClientApp::systemLanguage = game::ClientApp::baseLanguage;
            game::Lang::Load();
            native->OpenUIForm(game::AssetUtility::GetNativeUIPath("loading_1000"));
            const auto start = Clock::now();
            auto last = start;
            // At most 7,200 frames, about 120 seconds at full slots. An update that hangs leaves
            // the loop this way and is then reported by the checks below.
            for (int guard = 0; guard < 60 * 120; ++guard) {
                const auto frameStart = Clock::now();
                // Runs from the start of one frame to the start of the next, sleep included, so
                // the engine's time follows the real clock. On the first frame it would be close
                // to zero, so a nominal 1/60 is passed instead.
                const float dt = std::chrono::duration<float>(frameStart - last).count();
                last = frameStart;
                engine.Step(guard == 0 ? 1.0f / 60 : dt);
                // Taken before the sleep, so it covers the work of the step alone.
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
                maxFrame = std::max(maxFrame, ms);
                double& longest = guard == 0 ? maxFirstFrame : maxLaterFrame;
                longest = std::max(longest, ms);
                frameSum += ms;
                ++frames;
                auto current = procedures->CurrentProcedure();
                // Tested after the step and before the sleep, so the frame that enters the preload
                // is counted but its idle rest is not.
                if (current && dynamic_cast<game::ProcedurePreLoad*>(current.get())) break;
                // The slot counts from the frame's start: a 5 ms step sleeps about 11.7 ms, while
                // a 20 ms step does not sleep and the next frame starts at once.
                std::this_thread::sleep_until(frameStart + kFrameSlot);
            }
            updateSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            auto updater = procedures->GetProcedure<game::ProcedureUpdatableMode>();
            auto loading = game::LoadingUILogic::Instance();
            // Guards against measuring a run without its screen: the form must exist and its text
            // field must have been filled.
            if (!loading || loading->tilte->Text().empty()) {
                state.SkipWithError("the loading screen did not show the update");
                break;
            }
            // Eight blobs and the changed main script make nine. The preload list is the same in
            // both patches and does not count.
            if (!updater || updater->m_UpdateSuccessCount != kFiles + 1) {
                state.SkipWithError("the update did not complete");
                break;
            }
            engine.Quit();
        }
        state.PauseTiming();
        ui::UiPackage::RemoveAllPackages();
        ui::UiRoot::Reset();
        // The library stops the timer itself when the loop ends and expects it to be running then.
        state.ResumeTiming();
    }
    state.counters["max_frame_ms"] = maxFrame;
    state.counters["first_frame_ms"] = maxFirstFrame;
    state.counters["max_later_frame_ms"] = maxLaterFrame;
    state.counters["mean_frame_ms"] = frames ? frameSum / static_cast<double>(frames) : 0;
    // Averaged over the iterations: 1,200 frames in three iterations show as 400.
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    // Total compressed bytes over wall time, sleeps included. 64 MiB in each of three iterations
    // taking 48 seconds together would give 4 MiB/s.
    state.counters["update_MiB_per_s"] =
        updateSeconds > 0 ? static_cast<double>(setup.zipBytes) * static_cast<double>(state.iterations()) /
                                (1024.0 * 1024.0) / updateSeconds
                          : 0;
    EngineLog::RestoreDefaultSink();
    fw::FrameworkLog::SetLogHelper(static_cast<fw::ILogHelper*>(nullptr));
    game::RuntimeConfig::Current().Reset();
}
// Real time, because the CPU time of this thread would leave out the sleeps between frames.
BENCHMARK(BM_UpdateLongestFrame)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Written out instead of BENCHMARK_MAIN for this removal. The server is still up here, but it
    // answers from memory and does not need its folder.
    fs::remove_all(Scratch(""));
    return 0;
}

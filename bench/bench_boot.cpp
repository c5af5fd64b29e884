// Booting the packaged demo from the splash to its first "OnGameUpdate" in a stepped run, against the work it
// cannot avoid, measured in the same run: reading every packaged file and decrypting every script once. The
// argument adds that many generated scripts of 8 KiB to the demo before it is packed, so the content's share
// of the boot shows beside the fixed cost of starting the engine, the scene and the Lua machine.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/PlayerPreferences.h"
#include "platform/framework/BaseComponent.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ProcedureComponent.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "src/app/ClientApp.h"
#include "src/app/LogHelper.h"
#include "src/app/boot/ProcedureLua.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "tools/vornel/PackCommand.h"
#include "tools/vornel/PackOptions.h"
#include "tools/vornel/RuntimeTypes.h"

namespace {

namespace fs = std::filesystem;
using namespace vornel;

const std::string kDemoSource = VORNEL_DEMO_SOURCE_DIR;
const std::string kResources = VORNEL_RESOURCES_DIR;
constexpr float kFrame = 0.1f;  // long stepped frames: the splash's and the tweens' waiting costs few frames

std::string Scratch(const std::string& name) {
    return (fs::temp_directory_path() / ("vornel-bench-boot-" + std::to_string(::getpid())) / name).string();
}

std::string DataFolder() { return Scratch("data"); }

// The demo with `extra` generated scripts, packed once per count.
const std::string& PackedContent(int extra) {
    static std::map<int, std::string> packed;
    auto it = packed.find(extra);
    if (it != packed.end()) return it->second;
    const std::string source = Scratch("src-" + std::to_string(extra));
    fs::remove_all(source);
    fs::create_directories(source);
    fs::copy(kDemoSource, source, fs::copy_options::recursive);
    std::string body;
    while (body.size() < 8192) body += "local t = {} for i = 1, 10 do t[i] = i * " + std::to_string(body.size()) + " end\n";
    for (int i = 0; i < extra; ++i)
        FileUtil::WriteAllText(source + "/Assets/Game/BuildResources/LuaScripts/generated/m" + std::to_string(i) + ".bytes",
                               "-- generated module " + std::to_string(i) + "\n" + body + "return t\n");
    tools::PackOptions options;
    options.source = source;
    options.output = Scratch("packed-" + std::to_string(extra));
    options.console = false;
    std::streambuf* old = std::cout.rdbuf(nullptr);
    const int status = tools::PackCommand(options);
    std::cout.rdbuf(old);
    fs::remove_all(source);
    return packed.emplace(extra, status == 0 ? options.output : std::string()).first->second;
}

// A second start: the agreement is stored, so no dialog waits for an answer.
void PrepareData() {
    fs::remove_all(DataFolder());
    fs::create_directories(DataFolder());
    PlayerPreferences preferences(DataFolder());
    preferences.SetString("AgreeVornelAuthorization", "Yes");
    preferences.Save();
}

void BM_BootToFirstUpdate(benchmark::State& state) {
    tools::RegisterRuntimeTypes();
    const std::string& content = PackedContent(static_cast<int>(state.range(0)));
    if (content.empty()) {
        state.SkipWithError("the demo did not pack");
        return;
    }
    game::LogHelper logHelper;
    fw::FrameworkLog::SetLogHelper(&logHelper);
    EngineLog::SetSink([](const std::string&, const std::string&, LogType) {});
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PrepareData();
        Application::Reset();
        game::ClientApp::ResetStatics();
        Application::SetContentPath(content);
        Application::SetResourcesPath(kResources);
        Application::SetPersistentDataPath(DataFolder());
        state.ResumeTiming();
        {
            auto engine = std::make_unique<Engine>();
            if (!engine->Start("Assets/Game/Start.scn")) {
                state.SkipWithError("the packaged demo did not start");
                break;
            }
            auto resources = fw::ComponentRegistry::Get<fw::ResourceComponent>();
            resources->SetEditorResourceMode(false);
            resources->SetResourceMode(fw::ResourceMode::Package);
            if (auto base = fw::ComponentRegistry::Get<fw::BaseComponent>()) base->SetEditorResourceMode(false);
            auto procedures = fw::ComponentRegistry::Get<fw::ProcedureComponent>();
            // Until ProcedureLua has started "main", then the frame that calls "OnGameUpdate" first.
            int guard = 0;
            while (guard++ < 100000) {
                engine->Step(kFrame);
                ++frames;
                auto lua = procedures->GetProcedure<game::ProcedureLua>();
                if (lua && lua->isDone) break;
            }
            engine->Step(kFrame);
            ++frames;
            // Shutting down is not part of the boot.
            state.PauseTiming();
            engine->Quit();
            engine.reset();
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    EngineLog::RestoreDefaultSink();
    fw::FrameworkLog::SetLogHelper(static_cast<fw::ILogHelper*>(nullptr));
    fs::remove_all(DataFolder());
}
BENCHMARK(BM_BootToFirstUpdate)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The limit: every packaged file read once and every script decrypted once.
void BM_ReadAndDecryptLimit(benchmark::State& state) {
    const std::string& content = PackedContent(static_cast<int>(state.range(0)));
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(content))
        if (e.is_regular_file()) files.push_back(e.path().string());
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (const auto& path : files) {
            auto data = FileUtil::ReadAllBytes(path);
            if (!data) continue;
            bytes += static_cast<std::int64_t>(data->size());
            if (path.find("/LuaScripts/") != std::string::npos && path.ends_with(".bytes"))
                benchmark::DoNotOptimize(game::CryptUtility::DecryptLuaScripts(*data));
        }
    }
    state.SetBytesProcessed(bytes);
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ReadAndDecryptLimit)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Scratch(""));
    return 0;
}

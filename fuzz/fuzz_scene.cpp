// Scene files (".scn"): loaded from the content root as the single scene, replacing the previous input's.
// Every problem must surface as a ContentError, and a failed load must leave the loaded scenes as they were.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/behavior/BehaviorTypes.h"
#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace {

constexpr const char* kAsset = "Assets/Fuzz/Input.scn";

vornel::Engine* engine = nullptr;
std::string* folder = nullptr;

void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(*folder, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace vornel;
    std::string pattern = (std::filesystem::temp_directory_path() / "vornel-fuzz-scene-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = new std::string(pattern);
    std::atexit(RemoveFolder);
    Application::SetContentPath(*folder + "/content");
    Application::SetPersistentDataPath(*folder + "/data");
    bt::RegisterBehaviorTypes();
    fuzz::RegisterMemberProbe();
    fuzz::SilenceEngineLog();
    engine = new Engine();
    engine->Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vornel;
    if (!FileUtil::WriteAllText(Application::ContentFile(kAsset), fuzz::Text(data, size))) std::abort();
    SceneManager& scenes = engine->Scenes();
    auto before = scenes.LoadedScenes();
    try {
        auto scene = scenes.LoadScene(kAsset);
        if (scenes.GetActiveScene() != scene || scenes.SceneCount() != 1) std::abort();
    } catch (const ContentError&) {
        if (scenes.LoadedScenes() != before) std::abort();
    }
    engine->Step(0.02f);
    return 0;
}

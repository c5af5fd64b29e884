/*
 * Turns short asset names into full content paths and offers a few helpers for bytes, text files
 * and angles. Most path getters join a fixed root, a folder and an extension, and do not check
 * that the asset exists. The helpers that write files share one routine that turns a failed write
 * into an exception, so their callers must be ready for std::runtime_error.
 */
#include "src/hotupdate/AssetUtility.h"

#include <filesystem>
#include <stdexcept>
#include <unordered_set>

#include "platform/core/FileUtil.h"
#include "platform/core/Quaternion.h"
#include "platform/engine/Application.h"

namespace vornel::game {

namespace {
// Built during static initialization, so the getters that use it must not be called from another
// file's static initializers.
const std::string kRoot = "Assets/Game/BuildResources/";

// The folder must end with its own slash, as none is added: "UI/Prefabs/" and "Main" give
// "Assets/Game/BuildResources/UI/Prefabs/Main.tpl".
std::string Tpl(const std::string& folder, const std::string& name) {
    return kRoot + folder + name + AssetUtility::TemplateExtension;
}
}  // namespace

std::string AssetUtility::GetModelsPath(const std::string& n) { return Tpl("Models/Prefabs/", n); }
std::string AssetUtility::GetQModelsPath(const std::string& n) { return Tpl("Models/prefabs_q/", n); }
std::string AssetUtility::GetSkeletalPath(const std::string& n) {
    return Tpl(std::string(SkeletalFolder) + "/Prefabs/", n);
}
std::string AssetUtility::GetEffectPath(const std::string& n) { return Tpl("Effect/Prefabs/", n); }
std::string AssetUtility::GetLuaScriptsPath(const std::string& n) { return kRoot + "LuaScripts/" + n + ".bytes"; }
std::string AssetUtility::GetUIPath(const std::string& n) { return Tpl("UI/Prefabs/", n); }
std::string AssetUtility::GetScenePath(const std::string& n) { return kRoot + "Scene/scene/" + n + SceneExtension; }
// Unlike GetUIPath, this has neither the content root nor an extension.
std::string AssetUtility::GetNativeUIPath(const std::string& n) { return "UI/Prefabs/" + n; }
std::string AssetUtility::GetDictionaryPath(const std::string& n) { return kRoot + "Localization/" + n + ".xml"; }
// No extension is added, so the name has to bring its own if one is needed; GetTexturePath works
// the same way.
std::string AssetUtility::GetSoundPath(const std::string& n) { return kRoot + "Sound/" + n; }
std::string AssetUtility::GetCameraPath(const std::string& n) { return Tpl("Scene/Camera/", n); }
std::string AssetUtility::GetLightPath(const std::string& n) { return Tpl("Scene/Light/", n); }
std::string AssetUtility::GetBehaviorPath(const std::string& n) { return kRoot + "behavior/" + n + ".asset"; }
std::string AssetUtility::GetPreloadFileListPath() { return kRoot + "prefilelist.bytes"; }
std::string AssetUtility::GetVideoPath(const std::string& n) { return kRoot + "Videos/" + n + ".bytes"; }
std::string AssetUtility::GetDeVideoPath(const std::string& n) {
    return Application::PersistentDataPath() + "/deVideos/" + n;
}
std::string AssetUtility::GetTexturePath(const std::string& n) { return kRoot + "Textures/" + n; }
// The name serves as both folder and file: "cat" ends in "Live2d/cat/cat.tpl".
std::string AssetUtility::GetLive2DPath(const std::string& n) { return Tpl("Live2d/" + n + "/", n); }

Bytes AssetUtility::CleanUTF8Bom(const Bytes& bytes) {
    if (bytes.size() >= 4 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return Bytes(bytes.begin() + 3, bytes.end());
    return bytes;
}

namespace {
void WriteOrThrow(const std::string& path, const std::string& text) {
    std::string error;
    if (!FileUtil::WriteAllText(path, text, &error)) throw std::runtime_error("cannot write " + path + ": " + error);
}
}  // namespace

void AssetUtility::SaveFile(const std::string& name, const std::string& text) {
    WriteOrThrow(Application::PersistentDataPath() + "/" + name, text);
}

Vector3 AssetUtility::CalcAngle(const Vector3& from, const Vector3& to) {
    return Quaternion::LookRotation(to - from, Vector3::up).EulerAngles();
}

std::vector<std::string> AssetUtility::GetSurpluslList(const std::string& path, const std::vector<std::string>& list,
                                                       const std::string& filename) {
    const std::unordered_set<std::string> listed(list.begin(), list.end());
    std::vector<std::string> kept;
    for (const std::string& file : FileUtil::ListFiles(path)) {
        // The match is on the exact string, so list entries must be spelled just as ListFiles
        // returns them.
        if (FileUtil::Extension(file) == ".meta" || listed.count(file)) continue;
        kept.push_back(file);
    }
    std::string text;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i) text += "\n";
        text += kept[i];
    }
    // A failed write throws here, and the caller then gets no list either.
    WriteOrThrow(std::filesystem::current_path().string() + "/" + filename, text);
    return kept;
}

}  // namespace vornel::game

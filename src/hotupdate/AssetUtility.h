#pragma once

#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Vector3.h"

namespace vornel::game {

// Builds the asset names of the content layout from short names, plus a few file helpers.
class AssetUtility {
public:
    // The engine's object-template and scene-file extensions, and the skeletal animation model folder.
    static constexpr const char* TemplateExtension = ".tpl";
    static constexpr const char* SceneExtension = ".scn";
    static constexpr const char* SkeletalFolder = "Skeletal2D";

    static std::string GetModelsPath(const std::string& assetName);
    static std::string GetQModelsPath(const std::string& assetName);
    static std::string GetSkeletalPath(const std::string& assetName);
    static std::string GetEffectPath(const std::string& assetName);
    static std::string GetLuaScriptsPath(const std::string& assetName);
    static std::string GetUIPath(const std::string& assetName);
    static std::string GetScenePath(const std::string& assetName);
    static std::string GetNativeUIPath(const std::string& assetName);
    static std::string GetDictionaryPath(const std::string& assetName);
    static std::string GetSoundPath(const std::string& assetName);
    static std::string GetCameraPath(const std::string& assetName);
    static std::string GetLightPath(const std::string& assetName);
    static std::string GetBehaviorPath(const std::string& assetName);
    static std::string GetPreloadFileListPath();
    static std::string GetVideoPath(const std::string& assetName);
    static std::string GetDeVideoPath(const std::string& assetName);
    static std::string GetTexturePath(const std::string& assetName);
    static std::string GetLive2DPath(const std::string& assetName);

    // The bytes without a leading UTF-8 byte-order mark (only stripped from arrays of 4 bytes or more).
    static Bytes CleanUTF8Bom(const Bytes& bytes);
    // Writes text to the persistent data folder + "/" + name, replacing any earlier file.
    static void SaveFile(const std::string& name, const std::string& text);
    // Euler angles (degrees) of the rotation looking from `from` towards `to`, world up as up.
    static Vector3 CalcAngle(const Vector3& from, const Vector3& to);
    // Files below `path` that are neither in `list` nor ".meta" side files; also written to `filename`
    // in the current working folder, one per line.
    static std::vector<std::string> GetSurpluslList(const std::string& path, const std::vector<std::string>& list,
                                                    const std::string& filename);
};

}  // namespace vornel::game

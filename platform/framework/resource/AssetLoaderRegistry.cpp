/*
 * Maps file extensions to loader functions in one process-wide table guarded by a mutex. Load asks
 * Find for the loader of the asset's name and calls it with the bytes; without a usable entry the
 * bytes become a TextAsset. The table starts as BuiltIn(), Register overwrites entries, and
 * Unregister consults a fresh BuiltIn() to choose between restoring and erasing.
 */
#include "platform/framework/resource/AssetLoaderRegistry.h"

#include <map>
#include <mutex>

#include "platform/core/FileUtil.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/ShaderVariantCollection.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/video/VideoClip.h"

namespace vornel::fw {

namespace {

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::shared_ptr<Object> LoadText(const std::string& assetName, Bytes bytes) {
    std::string name = FileUtil::FileName(assetName);
    std::string ext = FileUtil::Extension(name);
    // For "ui/menu.json" the file name is "menu.json" and the extension ".json", so 9 - 5 = 4
    // characters remain: "menu".
    if (!ext.empty()) name.resize(name.size() - ext.size());
    return std::make_shared<TextAsset>(std::move(name), std::move(bytes));
}

std::shared_ptr<Object> LoadVideo(const std::string& assetName, Bytes bytes) { return VideoClip::Read(bytes, assetName); }

std::map<std::string, AssetLoaderRegistry::Loader> BuiltIn() {
    return {
        {VideoClip::kMp4Extension, LoadVideo},
        {VideoClip::kWebmExtension, LoadVideo},
        {VideoClip::kMovExtension, LoadVideo},
        {ObjectTemplate::kExtension,
         [](const std::string& assetName, Bytes bytes) -> std::shared_ptr<Object> {
             return ObjectTemplate::Parse(Text(bytes), assetName);
         }},
        {ShaderVariantCollection::kExtension,
         [](const std::string& assetName, Bytes bytes) -> std::shared_ptr<Object> {
             return ShaderVariantCollection::Parse(Text(bytes), assetName);
         }},
    };
}

struct Loaders {
    std::mutex mutex;
    std::map<std::string, AssetLoaderRegistry::Loader> byExtension = BuiltIn();
};

Loaders& Instance() {
    // Built on first use, so static initialisers elsewhere can register loaders in whatever order
    // they run; the language makes this initialisation thread-safe.
    static Loaders loaders;
    return loaders;
}

}  // namespace

void AssetLoaderRegistry::Register(const std::string& extension, Loader loader) {
    auto& l = Instance();
    std::lock_guard lock(l.mutex);
    l.byExtension[extension] = std::move(loader);
}

void AssetLoaderRegistry::Unregister(const std::string& extension) {
    auto& l = Instance();
    std::lock_guard lock(l.mutex);
    auto builtIn = BuiltIn();
    auto it = builtIn.find(extension);
    if (it != builtIn.end()) {
        l.byExtension[extension] = std::move(it->second);
    } else {
        l.byExtension.erase(extension);
    }
}

AssetLoaderRegistry::Loader AssetLoaderRegistry::Find(const std::string& assetName) {
    auto& l = Instance();
    std::lock_guard lock(l.mutex);
    auto it = l.byExtension.find(FileUtil::Extension(FileUtil::FileName(assetName)));
    // An entry holding an empty function falls back to text too, as calling it would throw.
    if (it != l.byExtension.end() && it->second) return it->second;
    return LoadText;
}

std::shared_ptr<Object> AssetLoaderRegistry::Load(const std::string& assetName, Bytes bytes) {
    // Find returns a copy and has dropped the lock by now, so a loader may itself use the registry
    // without deadlock.
    return Find(assetName)(assetName, std::move(bytes));
}

}  // namespace vornel::fw

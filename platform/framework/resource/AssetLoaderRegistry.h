#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel::fw {

// Turns a loaded file into an asset by the extension of its name (from the last dot, dot included, exact
// case). Built in: ".tpl" object templates, ".shadervariants" shader variant collections and ".mp4", ".webm",
// ".mov" video clips (VideoClip, the container's facts); every other extension gives a TextAsset named after
// the file without folder and extension. Libraries add their own kinds at type registration (the behaviour
// library's ".asset" trees, say). Loaders run on the main thread; one throws ContentError for bad content.
// Process-wide; Register and Find are safe from any thread.
class AssetLoaderRegistry {
public:
    using Loader = std::function<std::shared_ptr<Object>(const std::string& assetName, Bytes bytes)>;

    // Sets (or replaces) the loader for the extension (".asset").
    static void Register(const std::string& extension, Loader loader);
    // Removes a registered loader; a built-in one comes back.
    static void Unregister(const std::string& extension);
    // The loader the name's extension selects (the text loader when none is registered).
    static Loader Find(const std::string& assetName);
    // Find(assetName)(assetName, bytes). Throws what the loader throws.
    static std::shared_ptr<Object> Load(const std::string& assetName, Bytes bytes);
};

}  // namespace vornel::fw

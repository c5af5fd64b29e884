/*
 * Finds a named asset in the application's Resources folder and loads it as an object template or
 * a text asset. The name is checked before any path is built from it, then the template is tried,
 * then the text extensions in turn. The first file that exists decides the outcome: if it fails to
 * load, the error is logged and no later candidate is tried.
 */
#include "platform/engine/BuiltinResources.h"

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/TextAsset.h"

namespace vornel {
namespace {

// The order is the precedence: with both "a.json" and "a.txt" present, "a.json" is loaded.
constexpr const char* kTextExtensions[] = {".json", ".txt", ".bytes", ".xml"};

// Names stay inside the resources folder: no absolute paths, no ".." steps, no backslashes.
bool IsSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    // Checks each piece between slashes, including an empty one after a final slash. "a/../b" is
    // refused, while "a/..b" passes because only a piece of exactly two dots counts.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        if (name.compare(start, slash - start, "..") == 0 && slash - start == 2) return false;
        start = slash + 1;
    }
    return true;
}

}  // namespace

std::shared_ptr<Object> BuiltinResources::Load(const std::string& name) {
    if (!IsSafeName(name)) {
        EngineLog::LogError("built-in resource name \"" + name + "\" is not allowed");
        return nullptr;
    }
    std::string base = FileUtil::Join(Application::ResourcesPath(), name);
    std::string templateFile = base + ObjectTemplate::kExtension;
    if (FileUtil::IsFile(templateFile)) {
        try {
            return ObjectTemplate::LoadFile(templateFile, "Resources/" + name + ObjectTemplate::kExtension);
        } catch (const ContentError& e) {
            EngineLog::LogError(e.what());
            return nullptr;
        }
    }
    for (const char* ext : kTextExtensions) {
        std::string file = base + ext;
        if (!FileUtil::IsFile(file)) continue;
        auto bytes = FileUtil::ReadAllBytes(file);
        if (!bytes) {
            EngineLog::LogError("built-in resource \"" + file + "\" cannot be read");
            return nullptr;
        }
        // The asset is named by the last part only: "Splash/splash" gives "splash".
        return std::make_shared<TextAsset>(FileUtil::FileName(name), std::move(*bytes));
    }
    // A missing resource is not logged, unlike a refused name or a failed read.
    return nullptr;
}

}  // namespace vornel

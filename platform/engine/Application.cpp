/*
 * Holds the process-wide settings of the application in one lazily built state object, which the
 * static methods read and write. A mutex guards the platform, version and folders, while the quit
 * flag is atomic and needs no lock. A folder is worked out on its first read and then kept, until
 * a setter replaces it or Reset clears it. Getters return copies, so a caller's text stays valid
 * when another thread changes the setting.
 */
#include "platform/engine/Application.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/core/FileUtil.h"
#include "platform/engine/EngineLog.h"

namespace vornel {
namespace {

struct AppState {
    // Not recursive: a method holding it must not call another that locks it, or the thread would
    // block on itself.
    std::mutex mutex;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string version = "1.0.0";
    // For this and the next two paths, empty means not worked out yet. Setting an empty path
    // therefore brings the default back on the next read.
    std::string persistentDataPath;
    std::string contentPath;
    std::string resourcesPath;
    std::atomic<bool> quitRequested = false;
};

// A function-local static is built on first use, and C++ makes that construction thread-safe, so
// callers in static initializers work too.
AppState& State() {
    static AppState state;
    return state;
}

// Serves both directions, value to name and name to value. A new platform needs a row here, or it
// reports the fallback name and cannot be parsed.
constexpr struct {
    RuntimePlatform platform;
    const char* name;
} kPlatformNames[] = {
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},   {RuntimePlatform::LinuxEditor, "LinuxEditor"},
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer"}, {RuntimePlatform::WindowsEditor, "WindowsEditor"},
    {RuntimePlatform::OSXPlayer, "OSXPlayer"},       {RuntimePlatform::OSXEditor, "OSXEditor"},
    {RuntimePlatform::Android, "Android"},           {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
};

// A variable set to empty text counts as unset. With neither variable usable, the result is a
// folder relative to the current one.
std::string DefaultPersistentDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return FileUtil::Join(xdg, "vornel");
    if (const char* home = std::getenv("HOME"); home && *home) return FileUtil::Join(home, ".local/share/vornel");
    return "vornel-data";
}

std::string CurrentFolder() {
    // The error_code form reports a failure, such as a deleted working folder, without a
    // filesystem exception; the result is then ".".
    std::error_code ec;
    auto p = std::filesystem::current_path(ec);
    return ec ? std::string(".") : p.generic_string();
}

// Removes repeated slashes but keeps a lone root: "/data//" becomes "/data", and "/" stays "/".
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

RuntimePlatform Application::Platform() {
    std::lock_guard lock(State().mutex);
    return State().platform;
}

void Application::SetPlatform(RuntimePlatform platform) {
    std::lock_guard lock(State().mutex);
    State().platform = platform;
}

std::string Application::PlatformName() { return PlatformName(Platform()); }

const char* Application::PlatformName(RuntimePlatform platform) {
    for (const auto& p : kPlatformNames)
        if (p.platform == platform) return p.name;
    // Reached for a value outside the table, such as one cast from an unlisted number, so callers
    // never get null.
    return "LinuxPlayer";
}

// The match is exact and case-sensitive. On failure the output argument keeps its old value.
bool Application::ParsePlatform(const std::string& name, RuntimePlatform& platform) {
    for (const auto& p : kPlatformNames) {
        if (name != p.name) continue;
        platform = p.platform;
        return true;
    }
    return false;
}

bool Application::IsEditor() {
    RuntimePlatform p = Platform();
    return p == RuntimePlatform::LinuxEditor || p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::OSXEditor;
}

bool Application::IsMobilePlatform() {
    RuntimePlatform p = Platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::string Application::Version() {
    std::lock_guard lock(State().mutex);
    return State().version;
}

void Application::SetVersion(const std::string& version) {
    std::lock_guard lock(State().mutex);
    State().version = version;
}

std::string Application::PersistentDataPath() {
    std::lock_guard lock(State().mutex);
    if (State().persistentDataPath.empty()) State().persistentDataPath = DefaultPersistentDataPath();
    return State().persistentDataPath;
}

void Application::SetPersistentDataPath(const std::string& path) {
    std::lock_guard lock(State().mutex);
    State().persistentDataPath = WithoutTrailingSlash(path);
}

std::string Application::ContentPath() {
    std::lock_guard lock(State().mutex);
    if (State().contentPath.empty()) State().contentPath = CurrentFolder();
    return State().contentPath;
}

void Application::SetContentPath(const std::string& path) {
    std::lock_guard lock(State().mutex);
    State().contentPath = WithoutTrailingSlash(path);
}

// Takes no lock here because ContentPath locks for itself.
std::string Application::ContentFile(const std::string& assetName) { return FileUtil::Join(ContentPath(), assetName); }

std::string Application::ResourcesPath() {
    std::lock_guard lock(State().mutex);
    if (State().resourcesPath.empty()) State().resourcesPath = FileUtil::Join(CurrentFolder(), "Resources");
    return State().resourcesPath;
}

void Application::SetResourcesPath(const std::string& path) {
    std::lock_guard lock(State().mutex);
    State().resourcesPath = WithoutTrailingSlash(path);
}

void Application::OpenURL(const std::string& url) { EngineLog::Log("OpenURL: " + url); }

void Application::Quit() { State().quitRequested = true; }
bool Application::IsQuitRequested() { return State().quitRequested; }
void Application::ClearQuitRequest() { State().quitRequested = false; }

// Writes the fields directly under one lock; calling the setters from here would lock the mutex
// twice.
void Application::Reset() {
    std::lock_guard lock(State().mutex);
    AppState& s = State();
    s.platform = RuntimePlatform::LinuxPlayer;
    s.version = "1.0.0";
    s.persistentDataPath.clear();
    s.contentPath.clear();
    s.resourcesPath.clear();
    s.quitRequested = false;
}

}  // namespace vornel

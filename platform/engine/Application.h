#pragma once

#include <cstdint>
#include <string>

namespace vornel {

enum class RuntimePlatform : std::int32_t {
    LinuxPlayer = 0,
    LinuxEditor = 1,
    WindowsPlayer = 2,
    WindowsEditor = 3,
    OSXPlayer = 4,
    OSXEditor = 5,
    Android = 6,
    IPhonePlayer = 7,
};

// Process-wide facts about the running application. All paths are folders without a trailing slash.
class Application {
public:
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    // The platform's name as the enumeration spells it ("Android", "LinuxPlayer", ...).
    static std::string PlatformName();
    static const char* PlatformName(RuntimePlatform platform);
    static bool ParsePlatform(const std::string& name, RuntimePlatform& platform);
    static bool IsEditor();
    static bool IsMobilePlatform();

    // Application version text, default "1.0.0".
    static std::string Version();
    static void SetVersion(const std::string& version);

    // Writable per-user folder; default $XDG_DATA_HOME/vornel or ~/.local/share/vornel.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(const std::string& path);

    // Content root that asset names ("Assets/...") are relative to; default the current folder.
    static std::string ContentPath();
    static void SetContentPath(const std::string& path);
    // Resolves an asset name against the content root.
    static std::string ContentFile(const std::string& assetName);

    // The application's built-in Resources folder; default "Resources" below the current folder.
    static std::string ResourcesPath();
    static void SetResourcesPath(const std::string& path);

    // Asks the platform to show the address in its browser. The headless engine has no browser: it logs
    // "OpenURL: <address>".
    static void OpenURL(const std::string& url);

    // Asks the running engine to end after the current frame.
    static void Quit();
    static bool IsQuitRequested();
    static void ClearQuitRequest();

    // Back to the defaults above (tests).
    static void Reset();
};

}  // namespace vornel

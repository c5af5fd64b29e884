/*
 * Describes RuntimePlatform and the static Application class for reflection. Settings appear as
 * static properties backed by getters alone, so the setters, ParsePlatform and Reset are not
 * exposed. OpenURL and Quit are the two callable functions.
 */
#include "platform/engine/Application.h"
#include "platform/engine/ReflectionHelpers.h"

namespace vornel {

void ReflectApplication() {
    // These names and numbers repeat the C++ enumeration by hand and must change together with it.
    ReflectEnum<RuntimePlatform>("RuntimePlatform", {{"LinuxPlayer", 0},
                                                     {"LinuxEditor", 1},
                                                     {"WindowsPlayer", 2},
                                                     {"WindowsEditor", 3},
                                                     {"OSXPlayer", 4},
                                                     {"OSXEditor", 5},
                                                     {"Android", 6},
                                                     {"IPhonePlayer", 7}});
    auto b = reflection::StaticClass<Application>("Application");
    b.StaticProperty("platform", &Application::Platform)
        .StaticProperty("isEditor", &Application::IsEditor)
        .StaticProperty("isMobilePlatform", &Application::IsMobilePlatform)
        .StaticProperty("version", &Application::Version)
        .StaticProperty("persistentDataPath", &Application::PersistentDataPath)
        .StaticProperty("contentPath", &Application::ContentPath)
        .StaticProperty("resourcesPath", &Application::ResourcesPath)
        .Static("OpenURL", &Application::OpenURL)
        .Static("Quit", &Application::Quit);
    // PlatformName is overloaded, so its bare address does not tell which function is meant. This
    // property is assembled by hand, with a getter that ignores the instance pointer because the
    // property is static.
    PropertyInfo name;
    name.name = "platformName";
    name.isStatic = true;
    name.value = ParamOf<std::string>();
    name.get = [](void*) { return Any(Application::PlatformName()); };
    b.Info().AddProperty(std::move(name));
}

}  // namespace vornel

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/framework/BaseComponent.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/LocalizationComponent.h"
#include "platform/framework/ProcedureComponent.h"
#include "platform/framework/SettingComponent.h"
#include "platform/uikit/UiObject.h"
#include "src/app/RegistryEntry.h"

namespace vornel::fw {
class DataNodeComponent;
class DataTableComponent;
class DebuggerComponent;
class DownloadComponent;
class EntityComponent;
class FsmComponent;
class NetworkComponent;
class ObjectPoolComponent;
class ResourceComponent;
class SceneComponent;
class SoundComponent;
class UIComponent;
class WebRequestComponent;
}  // namespace vornel::fw

namespace vornel::game {

class LuaComponent;
class UINativeComponent;
class TimerComponent;
class UIPackageManager;
class PreLoadComponent;
class QualitySettingComponent;
class BehaviorAsset;
class SDKComponent;
class PingSpeed;
class FpsComponent;
class BattleSimulateComponet;
class SafeArea;
class ResourceVersionInfo;

// The application's entry object and its static service registry.
class ClientApp : public Component {
public:
    const TypeInfo* Type() const override;

    static RegistryEntry<fw::BaseComponent> Base;
    static RegistryEntry<fw::DataNodeComponent> DataNode;
    static RegistryEntry<fw::DataTableComponent> DataTable;
    static RegistryEntry<fw::DebuggerComponent> Debugger;
    static RegistryEntry<fw::DownloadComponent> Download;
    static RegistryEntry<fw::EntityComponent> Entity;
    static RegistryEntry<fw::EventComponent> Event;
    static RegistryEntry<fw::FsmComponent> Fsm;
    static RegistryEntry<fw::LocalizationComponent> Localization;
    static RegistryEntry<fw::NetworkComponent> Network;
    static RegistryEntry<fw::ObjectPoolComponent> ObjectPool;
    static RegistryEntry<fw::ProcedureComponent> Procedure;
    static RegistryEntry<fw::ResourceComponent> Resource;
    static RegistryEntry<fw::SceneComponent> Scene;
    static RegistryEntry<fw::SettingComponent> Setting;
    static RegistryEntry<fw::SoundComponent> Sound;
    static RegistryEntry<fw::UIComponent> UI;
    static RegistryEntry<fw::WebRequestComponent> WebRequest;
    static RegistryEntry<LuaComponent> Lua;
    static RegistryEntry<UINativeComponent> UINative;
    static RegistryEntry<TimerComponent> Timer;
    static RegistryEntry<UIPackageManager> UIPackage;
    static RegistryEntry<PreLoadComponent> PreLoad;
    static RegistryEntry<QualitySettingComponent> QualitySetting;
    static RegistryEntry<::vornel::game::BehaviorAsset> BehaviorAsset;
    static RegistryEntry<SDKComponent> SDK;
    static RegistryEntry<PingSpeed> Ping;
    static RegistryEntry<FpsComponent> Fps;
    static RegistryEntry<BattleSimulateComponet> BattleSimulator;
    static RegistryEntry<::vornel::game::SafeArea> SafeArea;

    // Every registry entry with its name, in declaration (and fill) order.
    struct NamedEntry {
        const char* name;
        const char* typeName;
        std::function<std::shared_ptr<fw::FrameworkComponent>()> read;
        std::function<void(const std::shared_ptr<fw::FrameworkComponent>&)> fill;
    };
    static const std::vector<NamedEntry>& Entries();
    // Looks every entry up in the framework's component registry; a missing component leaves it null.
    static void FillRegistry();
    // Who receives the escape key: the UI stack installs itself here; without one the key does nothing.
    using EscapeHandler = std::function<void(const std::shared_ptr<fw::FrameworkComponent>& ui)>;
    static void SetEscapeHandler(EscapeHandler handler);

    static std::int32_t scaleWidth;
    static std::int32_t scaleHeight;
    static std::shared_ptr<ObjectTemplate> LoadingModel;
    // The optional texts have no value (nil in Lua) until something sets them.
    static std::optional<std::string> runPlatform;
    static std::shared_ptr<Object> resourceVersionInfo;
    static std::string CheckVersionUrl;
    static std::optional<std::string> Version;
    static std::optional<std::string> systemLanguage;
    static std::string baseLanguage;
    static std::string GenericVersion;

    // Puts every static value back to its value at process start (tests, a second run in one process).
    static void ResetStatics();

    float SystemScreenBrightness = -0.1f;

    // The UI toolkit object under the pointer or finger; null when there is none.
    static std::shared_ptr<ui::UiObject> touchTarget();

    static void setDesignContentScale();
    static void Quit();
    void SetApplicationBrightnessTo(float Brightness);

    // The Java class whose static field "currentActivity" is the running activity.
    static constexpr const char* kPlayerClass = "com.vornel.engine.PlayerActivity";
    static constexpr const char* kStartScenePath = "Assets/Game/Start";
    static constexpr const char* kDefaultFont = "SOURCEHANSANSCN-MEDIUM";

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override {}
};

}  // namespace vornel::game

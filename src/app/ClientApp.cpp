/*
 * Holds the application's static service slots and settings, and drives start-up, the escape key
 * and shutdown. Start prepares the scene path, font, loading model and resolution, then
 * FillRegistry looks up each slot's component by type name. Until that has run the slots are
 * empty, so code that locks one has to cope with null. Entries is the shared table behind filling,
 * resetting and the script properties. Static values outlive the ClientApp object and return to
 * their initial state through ResetStatics.
 */
#include "src/app/ClientApp.h"

#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Input.h"
#include "platform/engine/JavaBridge.h"
#include "platform/engine/Screen.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/ShutdownType.h"
#include "platform/uikit/UiRoot.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/scene/SceneExtension.h"

namespace vornel::game {

// The string is the key FillRegistry passes to the component registry, so it must match the
// registered type name letter for letter, as in "BattleSimulateComponet".
RegistryEntry<fw::BaseComponent> ClientApp::Base{"BaseComponent"};
RegistryEntry<fw::DataNodeComponent> ClientApp::DataNode{"DataNodeComponent"};
RegistryEntry<fw::DataTableComponent> ClientApp::DataTable{"DataTableComponent"};
RegistryEntry<fw::DebuggerComponent> ClientApp::Debugger{"DebuggerComponent"};
RegistryEntry<fw::DownloadComponent> ClientApp::Download{"DownloadComponent"};
RegistryEntry<fw::EntityComponent> ClientApp::Entity{"EntityComponent"};
RegistryEntry<fw::EventComponent> ClientApp::Event{"EventComponent"};
RegistryEntry<fw::FsmComponent> ClientApp::Fsm{"FsmComponent"};
RegistryEntry<fw::LocalizationComponent> ClientApp::Localization{"LocalizationComponent"};
RegistryEntry<fw::NetworkComponent> ClientApp::Network{"NetworkComponent"};
RegistryEntry<fw::ObjectPoolComponent> ClientApp::ObjectPool{"ObjectPoolComponent"};
RegistryEntry<fw::ProcedureComponent> ClientApp::Procedure{"ProcedureComponent"};
RegistryEntry<fw::ResourceComponent> ClientApp::Resource{"ResourceComponent"};
RegistryEntry<fw::SceneComponent> ClientApp::Scene{"SceneComponent"};
RegistryEntry<fw::SettingComponent> ClientApp::Setting{"SettingComponent"};
RegistryEntry<fw::SoundComponent> ClientApp::Sound{"SoundComponent"};
RegistryEntry<fw::UIComponent> ClientApp::UI{"UIComponent"};
RegistryEntry<fw::WebRequestComponent> ClientApp::WebRequest{"WebRequestComponent"};
RegistryEntry<LuaComponent> ClientApp::Lua{"LuaComponent"};
RegistryEntry<UINativeComponent> ClientApp::UINative{"UINativeComponent"};
RegistryEntry<TimerComponent> ClientApp::Timer{"TimerComponent"};
RegistryEntry<UIPackageManager> ClientApp::UIPackage{"UIPackageManager"};
RegistryEntry<PreLoadComponent> ClientApp::PreLoad{"PreLoadComponent"};
RegistryEntry<QualitySettingComponent> ClientApp::QualitySetting{"QualitySettingComponent"};
RegistryEntry<::vornel::game::BehaviorAsset> ClientApp::BehaviorAsset{"BehaviorAsset"};
RegistryEntry<SDKComponent> ClientApp::SDK{"SDKComponent"};
RegistryEntry<PingSpeed> ClientApp::Ping{"PingSpeed"};
RegistryEntry<FpsComponent> ClientApp::Fps{"FpsComponent"};
RegistryEntry<BattleSimulateComponet> ClientApp::BattleSimulator{"BattleSimulateComponet"};
RegistryEntry<::vornel::game::SafeArea> ClientApp::SafeArea{"SafeArea"};

// Zero in both means that no reduced resolution has been chosen yet; setDesignContentScale tests
// for exactly that.
std::int32_t ClientApp::scaleWidth = 0;
std::int32_t ClientApp::scaleHeight = 0;
std::shared_ptr<ObjectTemplate> ClientApp::LoadingModel;
std::optional<std::string> ClientApp::runPlatform;
std::shared_ptr<Object> ClientApp::resourceVersionInfo;
std::string ClientApp::CheckVersionUrl;
std::optional<std::string> ClientApp::Version;
std::optional<std::string> ClientApp::systemLanguage;
std::string ClientApp::baseLanguage = "ChineseSimplified";
std::string ClientApp::GenericVersion = "7b9dacd0";

namespace {
// Wraps a typed slot in type-neutral functions so that slots of different component types fit in
// one list. The closures hold a reference to the slot, which must therefore have static lifetime.
template <class T>
ClientApp::NamedEntry Named(const char* name, RegistryEntry<T>& entry) {
    return {name, entry.TypeName(), [&entry] { return entry.Raw(); },
            [&entry](const std::shared_ptr<fw::FrameworkComponent>& c) { entry.Fill(c); }};
}
}  // namespace

// Built on the first call and then shared. A new slot needs a line here as well as its definition;
// otherwise it is neither filled, nor reset, nor visible to scripts.
const std::vector<ClientApp::NamedEntry>& ClientApp::Entries() {
    static const std::vector<NamedEntry> entries{
        Named("Base", Base),
        Named("DataNode", DataNode),
        Named("DataTable", DataTable),
        Named("Debugger", Debugger),
        Named("Download", Download),
        Named("Entity", Entity),
        Named("Event", Event),
        Named("Fsm", Fsm),
        Named("Localization", Localization),
        Named("Network", Network),
        Named("ObjectPool", ObjectPool),
        Named("Procedure", Procedure),
        Named("Resource", Resource),
        Named("Scene", Scene),
        Named("Setting", Setting),
        Named("Sound", Sound),
        Named("UI", UI),
        Named("WebRequest", WebRequest),
        Named("Lua", Lua),
        Named("UINative", UINative),
        Named("Timer", Timer),
        Named("UIPackage", UIPackage),
        Named("PreLoad", PreLoad),
        Named("QualitySetting", QualitySetting),
        Named("BehaviorAsset", BehaviorAsset),
        Named("SDK", SDK),
        Named("Ping", Ping),
        Named("Fps", Fps),
        Named("BattleSimulator", BattleSimulator),
        Named("SafeArea", SafeArea),
    };
    return entries;
}

// Can run again after components change, since each fill overwrites what the slot held before.
void ClientApp::FillRegistry() {
    for (const NamedEntry& e : Entries()) e.fill(fw::ComponentRegistry::Get(e.typeName));
}

void ClientApp::ResetStatics() {
    for (const NamedEntry& e : Entries()) e.fill(nullptr);
    scaleWidth = 0;
    scaleHeight = 0;
    LoadingModel.reset();
    runPlatform.reset();
    resourceVersionInfo.reset();
    CheckVersionUrl.clear();
    Version.reset();
    systemLanguage.reset();
    // These two literals repeat the initialisers at the definitions above; change both places
    // together, or a second run starts with different values.
    baseLanguage = "ChineseSimplified";
    GenericVersion = "7b9dacd0";
}

std::shared_ptr<ui::UiObject> ClientApp::touchTarget() { return ui::UiRoot::Instance()->TouchTarget(); }

void ClientApp::Start() {
    SceneExtension::ActiveScenePath = std::string(kStartScenePath) + AssetUtility::SceneExtension;
    runPlatform = Application::PlatformName();
    ui::UiRoot::SetDefaultFont(kDefaultFont);
    LoadingModel = BuiltinResources::Load<ObjectTemplate>("loading_model");
    setDesignContentScale();
    FillRegistry();
}

// Picks a render size with the screen's aspect ratio, based on 1280x720 for screens under 1080
// pixels high and on 1920x1080 otherwise. The size is computed while both scale values are zero;
// later calls reuse the stored one.
void ClientApp::setDesignContentScale() {
    if (scaleWidth == 0 && scaleHeight == 0) {
        const std::int32_t W = Screen::Width();
        const std::int32_t H = Screen::Height();
        std::int32_t w = H < 1080 ? 1280 : 1920;
        std::int32_t h = H < 1080 ? 720 : 1080;
        // Single precision, as the display's aspect is computed on the device.
        const float a = static_cast<float>(W) / static_cast<float>(H);
        const float design = static_cast<float>(w) / static_cast<float>(h);
        // A screen wider than the design keeps the height and widens: 2880x1440 has aspect 2, so w
        // becomes 2160 with h 1080. A narrower one keeps the width and grows taller: 2560x2048 has
        // aspect 1.25, so h becomes 1536 with w 1920.
        if (design < a) {
            w = static_cast<std::int32_t>(std::floor(a * static_cast<float>(h)));
        } else if (design > a) {
            h = static_cast<std::int32_t>(std::floor(static_cast<float>(w) / a));
        }
        // The size is stored when it is smaller than the real screen, so this never scales up. At
        // 1920x1080 the ratio is exactly 1, both values stay zero and the resolution is left
        // alone.
        if (static_cast<float>(w) / static_cast<float>(W) < 1) {
            scaleWidth = w;
            scaleHeight = h;
        }
    }
    if (scaleWidth >= 1 && scaleHeight >= 1) {
        scaleWidth += scaleWidth % 2 == 1 ? -1 : 1;
        Screen::SetFullScreenResolution(scaleWidth, scaleHeight);
    }
}

// With a live base component the framework is shut down with the Quit type; the direct engine quit
// covers the case where the slot is empty.
void ClientApp::Quit() {
    if (auto base = Base.Lock()) {
        base->Shutdown(fw::ShutdownType::Quit);
        return;
    }
    Application::Quit();
}

// Does nothing on platforms other than Android or without a current activity. The change itself is
// handed to the activity's UI thread, because Android window attributes have to be changed there.
void ClientApp::SetApplicationBrightnessTo(float Brightness) {
    if (Application::Platform() != RuntimePlatform::Android) return;
    auto bridge = JavaBridge::Current();
    auto activity = bridge->GetStaticObject(kPlayerClass, "currentActivity");
    if (!activity) return;
    // A weak reference, so the queued work does not keep this object alive. If the object is gone
    // by then, the brightness is still applied and just the saving step is skipped.
    std::weak_ptr<ClientApp> weakSelf = SharedAs<ClientApp>();
    bridge->RunOnUiThread(activity, [weakSelf, activity, Brightness] {
        auto window = activity->CallObject("getWindow");
        if (!window) return;
        auto attributes = window->CallObject("getAttributes");
        if (!attributes) return;
        auto self = weakSelf.lock();
        // -0.1 marks that nothing was saved yet. The window's own value is read before the first
        // overwrite, and later calls keep it unless that value is itself -0.1.
        if (self && self->SystemScreenBrightness == -0.1f)
            self->SystemScreenBrightness = attributes->GetFloat("screenBrightness");
        attributes->SetFloat("screenBrightness", Brightness);
        // The edited attributes take effect once they are handed back to the window.
        window->Call("setAttributes", {Any(attributes)});
    });
}

namespace {
// A function-local static is constructed on first use, so a handler can be installed even during
// static initialisation.
ClientApp::EscapeHandler& EscapeHandlerSlot() {
    static ClientApp::EscapeHandler handler;
    return handler;
}
}  // namespace

// Replaces the previous handler; passing an empty function turns escape handling off.
void ClientApp::SetEscapeHandler(EscapeHandler handler) { EscapeHandlerSlot() = std::move(handler); }

void ClientApp::Update() {
    // The handler gets the content of the UI slot, which is null if that slot was not filled.
    if (Input::GetKeyDown(KeyCode::Escape) && EscapeHandlerSlot()) EscapeHandlerSlot()(UI.Raw());
}

void ClientApp::OnDestroy() {
    auto root = ui::UiRoot::Instance();
    root->RemoveChildren(0, ui::DisplayStage::Instance()->NumChildren(), true);
}

}  // namespace vornel::game

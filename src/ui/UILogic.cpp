/*
 * Runs one UI form with a Lua module as its script: the framework's hooks do their native work
 * here and are then passed on to script callbacks. OnInit binds the module, each OnOpen takes a
 * new request and puts the form on the escape stack, and OnClose undoes the opening. In between,
 * scripts create windows from the form's package, attach entities, play videos and start timers,
 * which are recorded in member pools so that OnClose can release them. Windows and the script
 * environment outlive a close and go in Clear, together with the form object.
 */
#include "src/ui/UILogic.h"

#include <algorithm>
#include <utility>

#include "platform/core/FileUtil.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/video/AudioSource.h"
#include "platform/engine/video/VideoPlayer.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/entity/ShowEntitySuccessEventArgs.h"
#include "platform/framework/ui/UIComponent.h"
#include "platform/framework/ui/UIGroup.h"
#include "platform/luabind/LuaError.h"
#include "platform/uikit/ModelHolder.h"
#include "platform/uikit/Stage.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiRoot.h"
#include "platform/uikit/UiTexture.h"
#include "src/app/ClientApp.h"
#include "src/app/TimerComponent.h"
#include "src/app/YieldHelper.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/lua/LuaComponent.h"
#include "src/lua/ScriptCall.h"
#include "src/ui/CloseUIFormEventArgs.h"
#include "src/ui/ExceptGaussianBlur.h"
#include "src/ui/GaussianBlur.h"
#include "src/ui/GetOrCreateWindowEventArgs.h"
#include "src/ui/GoWarperData.h"
#include "src/ui/UIAssets.h"
#include "src/ui/UIEntityHooks.h"
#include "src/ui/UIExtension.h"
#include "src/ui/UIInjection.h"
#include "src/ui/UILuaData.h"
#include "src/ui/UiKitExtension.h"
#include "src/ui/videoRes.h"

namespace vornel::game {

namespace {

// Both prefixes have to be three characters long, since AutoInject compares and cuts off exactly
// three.
constexpr const char* kVariablePrefix = "mx_";
constexpr const char* kEffectPrefix = "ef_";

std::string FileNameWithoutExtension(const std::string& path) {
    std::string name = FileUtil::FileName(path);
    name.resize(name.size() - FileUtil::Extension(name).size());
    return name;
}

// The name OpenUI takes for a form asset path: the part below the UI folder without the extension (the file
// name for forms at the folder's top), so forms in subfolders come back too.
std::string UIAssetNameOf(const std::string& path) {
    const std::string ext = AssetUtility::TemplateExtension;
    // The path for an empty name is taken to be the folder followed directly by the extension, so
    // cutting the extension off leaves the folder prefix. With "UI/" and ".x" as an example,
    // "UI/Shop/Main.x" comes back as "Shop/Main".
    std::string prefix = AssetUtility::GetUIPath("");
    prefix.resize(prefix.size() - ext.size());
    // The strict length test demands at least one character between prefix and extension, which
    // also keeps the two from overlapping in a short path.
    if (path.size() > prefix.size() + ext.size() && path.starts_with(prefix) && path.ends_with(ext))
        return path.substr(prefix.size(), path.size() - prefix.size() - ext.size());
    return FileNameWithoutExtension(path);
}

// The action is taken by value so that it lives in the coroutine's frame. A reference would
// dangle, as the caller's lambda is gone by the time the routine resumes.
RoutineTask AtEndOfFrame(std::function<void()> action) {
    co_yield YieldHelper::EndOfFrame();
    if (action) action();
}

}  // namespace

UILogic::UILogic() = default;

UILogic::~UILogic() = default;

// Hooks.

void UILogic::OnInit(const Any& userData) {
    luaData = userData.As<UILuaData>();
    m_Assets = GetComponent<UIAssets>();
    fw::UIFormLogic::OnInit(userData);
    // A form opened with other user data keeps its base set-up and assets but gets no script, so
    // its callbacks stay empty.
    if (!luaData) return;
    FillRequest();
    BindScript();
    if (auto object = GetSceneObject()) object->SetName(FileNameWithoutExtension(luaData->UIFormAssetName));
    const Any data = luaData->userData;
    // OnInitVariable runs before OnInit, so an injection table that the script hands over in it is
    // in place for windows created in OnInit.
    Call("OnInitVariable", luaOnInitVariable, data);
    Call("OnInit", luaOnInit, data);
}

void UILogic::OnOpen(const Any& userData) {
    auto request = userData.As<UILuaData>();
    if (!request) {
        // Without a request this opening stays outside the script. OnClose sees the flag and skips
        // the script's OnClose, the close event and the stack.
        luaOpen_ = false;
        fw::UIFormLogic::OnOpen(userData);
        return;
    }
    luaData = request;
    // Group and asset name are stored in the request itself, because BackUI may reopen this form
    // from the request later.
    FillRequest();
    // Reset on each opening, so a script that wants to stay open on escape has to clear it again
    // when the form is reused.
    isCloseOnEsc = true;
    fw::UIFormLogic::OnOpen(userData);
    if (auto events = ClientApp::Event.Lock()) {
        std::weak_ptr<UILogic> self = SharedAs<UILogic>();
        // Opening twice without a close between would otherwise overwrite the handle and leave the
        // earlier subscription in place.
        Unsubscribe();
        showSuccess_ =
            events->Subscribe(fw::ShowEntitySuccessEventArgs::EventId(),
                              [self](const std::shared_ptr<Object>&, const std::shared_ptr<fw::GameEventArgs>& e) {
                                  if (auto me = self.lock(); me && !IsNull(me)) me->ShowSuccess(e);
                              });
        subscribed_ = showSuccess_.IsValid();
    }
    // Set before the script's OnOpen, since a close from inside it has to find the flag true for
    // OnClose to do its script part. OnClose clears it again, which is how the check after the
    // call notices.
    luaOpen_ = true;
    const std::int32_t serialId = SerialId();
    const std::string group = GroupName();
    Call("OnOpen", luaOnOpen, request->userData);
    // The script may have closed the form already.
    if (luaOpen_ && Available()) UIExtension::AddUIToList(serialId, group);
}

void UILogic::OnClose(bool isShutdown, const Any& userData) {
    fw::UIFormLogic::OnClose(isShutdown, userData);
    // Entities, videos and timers are released before the script's OnClose runs, so the script
    // cannot count on them there.
    Unsubscribe();
    ReleaseEntities();
    for (const auto& [name, window] : m_WindowMap) {
        if (IsNull(window)) continue;
        window->RemoveEventListeners();
        // Windows are just hidden and stay in the map, so GetOrCreateWindow returns the same
        // objects on the next opening. Clear disposes of them.
        window->SetVisible(false);
    }
    StopVideos();
    DeleteTimers();
    if (!luaOpen_) return;
    // Cleared before the script runs, so that a close from inside the callback cannot run the
    // script and the event a second time for one opening.
    luaOpen_ = false;
    // Id and group are read before the script call, so the event and the stack refer to the
    // opening that is ending, whatever the script does.
    const std::int32_t serialId = SerialId();
    const std::string group = GroupName();
    Call("OnClose", luaOnClose, userData);
    if (auto events = ClientApp::Event.Lock())
        events->Fire(SharedAs<Object>(),
                     fw::ReferencePool::Acquire<CloseUIFormEventArgs>()->Fill(Name(), serialId, group, Any(luaData)));
    // The id leaves the stack last, so the form still has its place there while the script and the
    // event handlers run.
    UIExtension::DelUIFromList(serialId);
}

void UILogic::OnPause() {
    fw::UIFormLogic::OnPause();
    Call("OnPause", luaOnPause);
}

void UILogic::OnResume() {
    fw::UIFormLogic::OnResume();
    Call("OnResume", luaOnResume);
}

void UILogic::OnCover() {
    fw::UIFormLogic::OnCover();
    Call("OnCover", luaOnCover);
}

void UILogic::OnReveal() {
    fw::UIFormLogic::OnReveal();
    Call("OnReveal", luaOnReveal);
}

void UILogic::OnRefocus(const Any& userData) {
    fw::UIFormLogic::OnRefocus(userData);
    // The user data goes to the base class but not to the script, whose callback takes no
    // argument.
    Call("OnRefocus", luaOnRefocus);
}

void UILogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    fw::UIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    Call("OnUpdate", luaOnUpdate, elapseSeconds, realElapseSeconds);
}

void UILogic::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    fw::UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
    // The order is the sum of both depths: group depth 2000 and depth 30 in the group give 2030.
    // Other windows of the form keep their own order.
    if (auto it = m_WindowMap.find(kMainWindow); it != m_WindowMap.end() && !IsNull(it->second))
        it->second->SetSortingOrder(uiGroupDepth + depthInUIGroup);
    Call("OnDepthChanged", luaOnDepthChanged, static_cast<std::int32_t>(uiGroupDepth),
         static_cast<std::int32_t>(depthInUIGroup));
}

void UILogic::LateUpdate() { Call("LateUpdate", luaLateUpdate); }

void UILogic::FixedUpdate() { Call("FixedUpdate", luaFixedUpdate); }

void UILogic::OnDestroy() {
    Clear();
    fw::UIFormLogic::OnDestroy();
}

void UILogic::OnApplicationQuit() { Clear(); }

// The script.

void UILogic::FillRequest() {
    if (!luaData) return;
    luaData->GroupName = GroupName();
    if (auto form = GetUIForm()) luaData->UIFormAssetName = form->UIFormAssetName();
}

// A missing Lua machine or module is logged and not thrown, so the form still opens and its native
// part works without callbacks.
void UILogic::BindScript() {
    const std::string& fn = luaData->fn;
    auto host = ClientApp::Lua.Lock();
    if (!host || !host->Env()) {
        EngineLog::LogError("UI form " + Name() + ": there is no Lua machine to run module '" + fn + "'");
        return;
    }
    if (!host->HasScripts(fn)) {
        EngineLog::LogError("UI form " + Name() + ": the Lua host has no script for module '" + fn + "' (" +
                            LuaComponent::ScriptAssetName(fn) + "); the form runs without a script");
        return;
    }
    try {
        scriptEnv.Bind(*host, fn, Any(SharedAs<UILogic>()));
    } catch (const lua::LuaError& e) {
        ReportError("module '" + fn + "'", e);
    }
    // This also runs after a failed Bind. It then drops the old callbacks and reads new ones if
    // the environment counts as bound all the same.
    ReadCallbacks();
}

// Dropping the handlers first makes sure that an unbound environment leaves them empty and not
// tied to an earlier script. Each signature has to match the arguments that the matching Call
// passes, for example two floats for OnUpdate. A new handler needs a line here, one in
// DropCallbacks and a Call.
void UILogic::ReadCallbacks() {
    DropCallbacks();
    if (!scriptEnv.IsBound()) return;
    const ScriptEnvironment& env = scriptEnv;
    luaOnInitVariable = env.Callback<void(Any)>("OnInitVariable");
    luaOnInit = env.Callback<void(Any)>("OnInit");
    luaOnOpen = env.Callback<void(Any)>("OnOpen");
    luaOnUpdate = env.Callback<void(float, float)>("OnUpdate");
    luaOnClose = env.Callback<void(Any)>("OnClose");
    luaOnPause = env.Callback<void()>("OnPause");
    luaOnCover = env.Callback<void()>("OnCover");
    luaOnDepthChanged = env.Callback<void(std::int32_t, std::int32_t)>("OnDepthChanged");
    luaOnRefocus = env.Callback<void()>("OnRefocus");
    luaOnResume = env.Callback<void()>("OnResume");
    luaOnReveal = env.Callback<void()>("OnReveal");
    luaOnEscape = env.Callback<void()>("OnEscape");
    luaOnEvent = env.Callback<void(std::string, Any)>("OnEvent");
    luaOnAttachEntity =
        env.Callback<void(std::shared_ptr<ui::UiGraph>, std::shared_ptr<fw::Entity>, Any)>("OnAttachEntity");
    luaLateUpdate = env.Callback<void()>("LateUpdate");
    luaFixedUpdate = env.Callback<void()>("FixedUpdate");
    luaOnAttachLoadingModel =
        env.Callback<void(std::shared_ptr<ui::UiGraph>, std::shared_ptr<SceneObject>, Any)>("OnAttachLoadingModel");
}

void UILogic::DropCallbacks() {
    luaOnInitVariable = {};
    luaOnInit = {};
    luaOnOpen = {};
    luaOnUpdate = {};
    luaOnEvent = {};
    luaOnClose = {};
    luaOnAttachEntity = {};
    luaOnAttachLoadingModel = {};
    luaOnPause = {};
    luaOnCover = {};
    luaOnDepthChanged = {};
    luaOnRefocus = {};
    luaOnResume = {};
    luaOnReveal = {};
    luaOnEscape = {};
    luaLateUpdate = {};
    luaFixedUpdate = {};
}

template <class H, class... A>
void UILogic::Call(const char* name, const H& callback, const A&... args) {
    // The form's label is passed as a lambda, so no string is built here for callbacks that run
    // each frame.
    ScriptCall::Run([this] { return "UI form " + Name(); }, name, callback, args...);
}

void UILogic::ReportError(const std::string& what, const std::exception& error) const {
    ScriptCall::ReportError("UI form " + Name() + ": " + what, error);
}

void UILogic::SetVariable(const std::string& name, const Any& value) {
    // An empty name means that an injection entry asks for no variable, and an unbound script has
    // no table to write to. Both are skipped silently.
    if (name.empty() || !scriptEnv.IsBound()) return;
    scriptEnv.Table().RawSet(name, value);
}

std::int32_t UILogic::SerialId() const {
    auto form = GetUIForm();
    // Without a form the id is 0, not the -1 that OpenUI returns on failure.
    return form ? form->SerialId() : 0;
}

std::string UILogic::GroupName() const {
    auto form = GetUIForm();
    auto group = form ? form->GetUIGroup() : nullptr;
    return group ? group->Name() : std::string();
}

// Windows.

std::shared_ptr<ui::UiObject> UILogic::GetOrCreateWindow(const std::string& windowName,
                                                         const std::shared_ptr<ui::UiComponent>& parent,
                                                         bool clearParent) {
    std::shared_ptr<ui::UiObject> window;
    if (auto it = m_WindowMap.find(windowName); it != m_WindowMap.end() && !IsNull(it->second)) window = it->second;
    if (!window) {
        auto package = m_Assets ? m_Assets->Package() : nullptr;
        // Nothing is recorded when the package or the item is absent, so a later call can try
        // again.
        if (!package || !package->GetItem(windowName)) return nullptr;
        window = package->CreateObject(windowName);
        if (!window) return nullptr;
        auto component = std::dynamic_pointer_cast<ui::UiComponent>(window);
        if (component) component->SetBatching(true);
        // Recorded before the injections, because attaching an effect can call the script. If that
        // asks for the same window, it finds this one and does not create a second.
        m_WindowMap[windowName] = window;
        if (windowName == kMainWindow) {
            m_CloseBttun = component ? component->GetChild(kCloseButton) : nullptr;
            if (m_CloseBttun) {
                std::weak_ptr<UILogic> self = SharedAs<UILogic>();
                // The button holds the form weakly; a strong pointer would make form and window
                // keep each other alive.
                m_CloseBttun->SetOnlyClickListener(ui::UiEventListener::Callback0([self] {
                    if (auto me = self.lock(); me && !IsNull(me)) me->Close();
                }));
            }
        }
        // Variables are set when the window is created, not when an existing one is asked for
        // again. The table comes second, so its value wins where both set the same name.
        if (IsAutoVariable) AutoInject(window);
        Inject(window, windowName);
    }
    // Without a parent the window goes to the UI root. With clearParent set, this takes down
    // whatever else the root holds, so pass a parent to clear just part of the screen.
    std::shared_ptr<ui::UiComponent> target = IsNull(parent) ? ui::UiRoot::Instance() : parent;
    if (clearParent) target->RemoveChildren();
    target->AddChild(window);
    // Sized on each call, once the window has a parent; windows with other names keep the size
    // from their package.
    if (windowName == kMainWindow) window->MakeFullScreen();
    if (auto events = ClientApp::Event.Lock())
        events->Fire(SharedAs<Object>(), fw::ReferencePool::Acquire<GetOrCreateWindowEventArgs>()->Fill(
                                             Name(), windowName, window, SerialId(), GroupName(), Any(luaData)));
    return window;
}

void UILogic::Inject(const std::shared_ptr<ui::UiObject>& window, const std::string& windowName) {
    // The first entry for the window wins, and a second one with the same ComponentName is
    // ignored.
    auto entry = std::find_if(m_UIComponentInjections.begin(), m_UIComponentInjections.end(),
                              [&](const auto& e) { return !IsNull(e) && e->ComponentName == windowName; });
    if (entry == m_UIComponentInjections.end()) return;
    const auto injection = *entry;  // the script may replace the table while it reads variables
    SetVariable(injection->WindowName, Any(window));
    for (const auto& item : injection->injections) {
        if (IsNull(item)) continue;
        const std::string& path = item->ComponentName;
        std::shared_ptr<ui::UiObject> current = window;
        std::size_t start = 0;
        bool found = true;
        // Follows the dotted path one child at a time. For "frame.title" the first round reads
        // "frame" up to the dot at 5, the second starts at 6 and reads "title"; no further dot is
        // found, so the loop ends with the title object.
        while (true) {
            const std::size_t dot = path.find('.', start);
            const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            auto owner = std::dynamic_pointer_cast<ui::UiComponent>(current);
            auto child = IsNull(owner) ? nullptr : owner->GetChild(part);
            // A part that is missing, or whose owner cannot have children, gives up this item
            // alone. The warning names the path and the failing part, the variable stays unset and
            // the next item is tried.
            if (!child) {
                EngineLog::LogWarning("ComponentName: " + path + "   " + part);
                found = false;
                break;
            }
            current = child;
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        if (found) SetVariable(item->VariableName, Any(current));
    }
}

// Walks the window depth first, parents before children. "mx_title" becomes a script variable
// under its full name, prefix included, while a graph named "ef_fire" gets the effect "fire". If
// two objects share a variable name, the one reached later keeps it.
void UILogic::AutoInject(const std::shared_ptr<ui::UiObject>& object) {
    if (IsNull(object)) return;
    const std::string& name = object->Name();
    if (name.size() >= 3) {
        const std::string prefix = name.substr(0, 3);
        if (prefix == kVariablePrefix) {
            SetVariable(name, Any(object));
        } else if (prefix == kEffectPrefix) {
            // An effect that cannot be shown (no "Effect" group, say) costs the effect, not the window.
            if (auto graph = std::dynamic_pointer_cast<ui::UiGraph>(object)) {
                try {
                    AttachEntity(graph, AssetUtility::GetEffectPath(name.substr(3)), kEffectGroup);
                } catch (const std::exception& e) {
                    ReportError("effect " + name, e);
                }
            }
        }
    }
    if (auto component = std::dynamic_pointer_cast<ui::UiComponent>(object)) {
        // The list is copied because attaching an effect can run script code that adds or removes
        // children during the loop.
        const auto children = component->Children();
        for (const auto& child : children) AutoInject(child);
    }
}

// Replaces the whole table. Windows that exist already are not injected again, so this has to come
// before their first GetOrCreateWindow.
void UILogic::InjectionVariable(const std::vector<std::shared_ptr<UIInjection>>& injections) {
    m_UIComponentInjections = injections;
}

std::string UILogic::InjectionTable() const { return UIInjection::WriteTable(m_UIComponentInjections); }

// The old table stays in force when the text is refused, since ParseTable throws before the
// assignment.
void UILogic::SetInjectionTable(const std::string& json) { m_UIComponentInjections = UIInjection::ParseTable(json); }

std::string UILogic::GetPackageName() const { return Name(); }

// Entities.

std::int32_t UILogic::AttachEntity(const std::shared_ptr<ui::UiGraph>& graph, const std::string& assetName,
                                   const std::string& group, const Any& userData, bool showLoadingModel) {
    if (IsNull(graph)) return -1;
    // The loading model fills the graph until ShowSuccess puts the real entity there. Without a
    // template, or if the copy fails, the graph just stays empty for that time.
    if (showLoadingModel && ClientApp::LoadingModel) {
        auto copy = ClientApp::LoadingModel->Instantiate();
        if (!IsNull(copy)) {
            UiKitExtension::SetModelHolderTarget(graph, copy);
            placeholders_[graph] = copy;
            Call("OnAttachLoadingModel", luaOnAttachLoadingModel, graph, copy, userData);
        }
    }
    // The graph and the script's own data travel wrapped as the entity's user data, and
    // ShowSuccess unwraps them to learn where the entity belongs.
    const std::int32_t id =
        UIEntityHooks::ShowEmptyEntity(assetName, group, Any(std::make_shared<GoWarperData>(graph, userData)));
    // An id on this list is what lets ShowSuccess accept the entity. With -1 nothing was started,
    // so there is nothing to wait for.
    if (id != -1) WaitEntitysID.push_back(id);
    return id;
}

void UILogic::ShowSuccess(const std::shared_ptr<fw::GameEventArgs>& e) {
    auto args = std::dynamic_pointer_cast<fw::ShowEntitySuccessEventArgs>(e);
    if (!args || IsNull(args->Entity)) return;
    const std::int32_t id = args->Entity->Id();
    // The event also comes for entities that other forms or the game have shown. The waiting list
    // picks out this form's own, and erasing the id means that each is handled once.
    auto waiting = std::find(WaitEntitysID.begin(), WaitEntitysID.end(), id);
    if (waiting == WaitEntitysID.end()) return;
    WaitEntitysID.erase(waiting);
    auto wrap = args->UserData.As<GoWarperData>();
    if (!wrap) return;
    auto entity = args->Entity;
    auto object = entity->GetSceneObject();
    if (auto holder = UiKitExtension::SetModelHolderTarget(wrap->ui, object)) holder->SetSupportStencil(true);
    // The placeholder was a plain object: the holder destroyed it when it let it go.
    placeholders_.erase(wrap->ui);
    // From here on ReleaseEntities finds the entity through this map and no longer through the
    // waiting list.
    PoolEntity[wrap->ui] = id;
    if (auto transform = entity->GetTransform()) {
        // Removes the offset and rotation the entity may have brought along, relative to its
        // parent. Its scale is left alone.
        transform->SetLocalPosition(Vector3::zero);
        transform->SetLocalEulerAngles(Vector3::zero);
    }
    Call("OnAttachEntity", luaOnAttachEntity, wrap->ui, entity, wrap->userData);
}

void UILogic::Unsubscribe() {
    // OnOpen, OnClose and Clear call this without knowing the state, so the flag makes repeated
    // calls harmless.
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto events = ClientApp::Event.Lock())
        events->Unsubscribe(fw::ShowEntitySuccessEventArgs::EventId(), showSuccess_);
    showSuccess_ = {};
}

void UILogic::ReleaseEntities() {
    // The pool is swapped for an empty one before the loop. Code that runs while an entity is
    // hidden then sees an empty pool and cannot change the map being walked.
    const auto shown = std::exchange(PoolEntity, {});
    for (const auto& [graph, id] : shown) {
        if (!IsNull(graph)) {
            auto holder = std::dynamic_pointer_cast<ui::ModelHolder>(graph->NativeObject());
            // The graph lets go of the model before the entity is hidden, so it does not go on
            // showing an object that the entity manager takes back.
            if (holder && !IsNull(holder) && holder->Target()) holder->SetTarget(nullptr);
        }
        UIEntityHooks::SafeHideEntity(id);
    }
    const auto waiting = std::exchange(WaitEntitysID, {});
    // These entities had not arrived yet. Hiding them now cancels the load under the default hook,
    // so none turns up in a closed form.
    for (const std::int32_t id : waiting) UIEntityHooks::SafeHideEntity(id);
    // A placeholder whose entity never arrived goes with it.
    const auto placeholders = std::exchange(placeholders_, {});
    for (const auto& [graph, copy] : placeholders) {
        if (IsNull(copy)) continue;
        if (!IsNull(graph)) {
            auto holder = std::dynamic_pointer_cast<ui::ModelHolder>(graph->NativeObject());
            // The holder is emptied just when it still shows this copy; a different target put
            // there since is left alone.
            if (holder && !IsNull(holder) && holder->Target() == copy) holder->SetTarget(nullptr);
        }
        SceneObject::Destroy(copy);
    }
}

// Videos.

void UILogic::PlayVideo(const std::shared_ptr<ui::UiLoader>& loader, const std::string& videoName,
                        const LoaderCallback& onStart, const LoaderCallback& onEnd) {
    StartVideo(loader, AssetUtility::GetDeVideoPath(videoName), onStart, onEnd);
}

void UILogic::PlayWWWVideo(const std::shared_ptr<ui::UiLoader>& loader, const std::string& url,
                           const LoaderCallback& onStart, const LoaderCallback& onEnd) {
    StartVideo(loader, url, onStart, onEnd);
}

void UILogic::StartVideo(const std::shared_ptr<ui::UiLoader>& loader, const std::string& url,
                         const LoaderCallback& onStart, const LoaderCallback& onEnd) {
    if (IsNull(loader)) {
        EngineLog::LogError("loader is nil");
        return;
    }
    // A loader plays one video at a time. A second request is ignored together with its callbacks,
    // so a script has to stop the first video to switch.
    if (PoolVideos.contains(loader)) return;
    auto res = std::make_shared<videoRes>();
    PoolVideos[loader] = res;
    auto host = SceneObject::Create("Video - " + loader->Name());
    // The host survives scene changes, so the form has to destroy it itself, which StopVideo does
    // through the pool entry.
    SceneObject::KeepAcrossScenes(host);
    res->video = host;
    auto audio = host->AddComponent<AudioSource>();
    auto player = host->AddComponent<VideoPlayer>();
    // Playback waits for the explicit Play at the end, when address, sound, texture and handlers
    // are in place.
    player->SetPlayOnAwake(false);
    player->SetSource(VideoSource::Url);
    player->SetAudioOutputMode(VideoAudioOutputMode::AudioSource);
    player->SetControlledAudioTrackCount(1);
    player->EnableAudioTrack(0, true);
    player->SetTargetAudioSource(0, audio);
    player->SetRenderMode(VideoRenderMode::RenderTexture);
    player->SetUrl(url);

    // Cuts to whole pixels and clamps to the range a texture can have: 320.7 gives 320, and 0.4
    // gives 1, so a loader without a size yet still gets a texture.
    auto side = [](float v) {
        return std::clamp(static_cast<std::int32_t>(v), std::int32_t{1}, RenderTexture::kMaxSide);
    };
    const std::int32_t width = side(loader->Width());
    const std::int32_t height = side(loader->Height());
    auto texture = std::make_shared<RenderTexture>(width, height, 24);
    texture->Create();
    player->SetTargetTexture(texture);
    // The loader shows the render texture's colour buffer, so what the player draws appears there
    // without a copy for each frame.
    loader->SetTexture(std::make_shared<ui::UiTexture>(texture->ColorBuffer().SharedAs<Texture2D>(), width, height));

    // The player's handlers capture form and loader weakly, so a running video keeps neither of
    // them alive by itself.
    std::weak_ptr<UILogic> self = SharedAs<UILogic>();
    std::weak_ptr<ui::UiLoader> weakLoader = loader;
    // Runs a script's callback with the loader; its error is logged and playback goes on.
    auto notify = [self, weakLoader](const LoaderCallback& callback, const char* what) {
        auto me = self.lock();
        auto target = weakLoader.lock();
        if (!callback || !me || IsNull(me)) return;
        try {
            // The loader is null here if it has gone in the meantime, so a callback has to allow
            // for that.
            callback(target);
        } catch (const std::exception& e) {
            me->ReportError(what, e);
        }
    };
    auto finish = [self, weakLoader, notify, onEnd] {
        auto me = self.lock();
        if (!me || IsNull(me)) return;
        // Stopping comes before the end callback, so the pool entry is gone and the script can
        // start the next video on the same loader from inside it.
        me->StopVideo(weakLoader.lock());
        notify(onEnd, "video end callback");
    };
    player->PrepareCompleted().Add(
        [notify, onStart](const std::shared_ptr<VideoPlayer>&) { notify(onStart, "video start callback"); });
    // Reaching the loop point ends the video, so it plays once and does not repeat.
    player->LoopPointReached().Add([finish](const std::shared_ptr<VideoPlayer>&) { finish(); });
    // A video that cannot play (the player has logged why) ends at once, so the script goes on.
    player->ErrorReceived().Add([finish](const std::shared_ptr<VideoPlayer>&, const std::string&) { finish(); });
    player->Play();
}

void UILogic::StopVideo(const std::shared_ptr<ui::UiLoader>& loader) {
    if (IsNull(loader)) return;
    auto it = PoolVideos.find(loader);
    if (it == PoolVideos.end()) return;
    // This copy keeps the record alive past the erase. The entry goes first, so a nested stop for
    // the same loader finds nothing left to do.
    auto res = it->second;
    PoolVideos.erase(it);
    if (!res || IsNull(res->video)) return;
    if (auto player = res->video->GetComponent<VideoPlayer>()) {
        // The player stops before its texture is released, so it is not still drawing into it at
        // that moment.
        if (player->IsPlaying()) player->Stop();
        if (auto texture = std::dynamic_pointer_cast<RenderTexture>(player->TargetTexture())) texture->Release();
        player->SetTargetTexture(nullptr);
    }
    loader->SetTexture(nullptr);
    SceneObject::Destroy(res->video);
    res->video.reset();
}

// StopVideo erases from the map, which would break a loop over it, so the loaders are copied out
// first. The final clear drops entries that StopVideo skipped because their loader was destroyed
// already. End callbacks do not run on this path.
void UILogic::StopVideos() {
    std::vector<std::shared_ptr<ui::UiLoader>> loaders;
    loaders.reserve(PoolVideos.size());
    for (const auto& [loader, res] : PoolVideos) loaders.push_back(loader);
    for (const auto& loader : loaders) StopVideo(loader);
    PoolVideos.clear();
}

// Blur, routines and timers.

std::shared_ptr<Routine> UILogic::WaitOneFrame(const std::function<void()>& action) {
    std::weak_ptr<UILogic> self = SharedAs<UILogic>();
    // The wait lasts until the end of a frame, not for a whole frame. The action is skipped if the
    // form has gone by then, and an exception is logged under the form's name instead of reaching
    // the routine.
    return StartRoutine(AtEndOfFrame([self, action] {
        auto me = self.lock();
        if (!action || !me || IsNull(me)) return;
        try {
            action();
        } catch (const std::exception& e) {
            me->ReportError("WaitOneFrame action", e);
        }
    }));
}

void UILogic::BackgroundBlur(const std::shared_ptr<SceneObject>& target) {
    std::weak_ptr<UILogic> self = SharedAs<UILogic>();
    std::weak_ptr<SceneObject> weakTarget = target;
    StartRoutine(AtEndOfFrame([self, weakTarget] {
        auto me = self.lock();
        if (!me || IsNull(me)) return;
        auto camera = ui::Stage::Instance()->Camera();
        if (IsNull(camera)) return;
        // An existing blur on the stage camera is reused and one is added just on first need.
        // Forms that blur the background therefore share one component and its on and off state.
        me->blur = camera->GetComponent<GaussianBlur>();
        if (!me->blur) me->blur = camera->AddComponent<GaussianBlur>();
        if (!me->blur) return;
        me->blur->SetEnabled(true);
        auto sharp = weakTarget.lock();
        // Without a target the background is still blurred, but nothing is exempted from it.
        if (IsNull(sharp)) return;
        me->eblur = sharp->GetComponent<ExceptGaussianBlur>();
        if (!me->eblur) me->eblur = sharp->AddComponent<ExceptGaussianBlur>();
        if (!me->eblur) return;
        me->eblur->SetCamera(camera);
        me->eblur->SetEnabled(true);
    }));
}

void UILogic::CloseBackgroundBlur() {
    if (IsNull(blur) || IsNull(eblur)) return;
    blur->SetEnabled(false);
    eblur->SetEnabled(false);
}

void UILogic::UpdateBlur() {
    std::weak_ptr<UILogic> self = SharedAs<UILogic>();
    StartRoutine(AtEndOfFrame([self] {
        auto me = self.lock();
        // Checked when the routine resumes and not at the call, because the component may appear
        // or go in between.
        if (me && !IsNull(me) && !IsNull(me->eblur)) me->eblur->UpdateCamera();
    }));
}

std::int32_t UILogic::CreateTimer(std::int32_t deley, std::int32_t cycle,
                                  const std::function<bool(std::int32_t)>& handler) {
    auto timers = ClientApp::Timer.Lock();
    if (!timers) return -1;
    std::weak_ptr<UILogic> self = SharedAs<UILogic>();
    const std::int32_t id = timers->AddUnscaled(deley, cycle, [self, handler](std::int32_t sn) {
        // A missing handler and one that throws both answer false, and the exception stays out of
        // the timer component.
        if (!handler) return false;
        try {
            return handler(sn);
        } catch (const std::exception& e) {
            if (auto me = self.lock(); me && !IsNull(me)) me->ReportError("timer " + std::to_string(sn), e);
            return false;
        }
    });
    // The id stays listed even after its timer has run out; it leaves through DeleteTimer or
    // DeleteTimers.
    timerList.push_back(id);
    return id;
}

void UILogic::DeleteTimer(std::int32_t id) {
    std::erase(timerList, id);
    if (auto timers = ClientApp::Timer.Lock()) timers->DeleteUnscaled(id);
}

void UILogic::DeleteTimers() {
    // The list is emptied even without a timer component, so old ids are not carried into the next
    // opening.
    const auto ids = std::exchange(timerList, {});
    auto timers = ClientApp::Timer.Lock();
    if (!timers) return;
    for (const std::int32_t id : ids) timers->DeleteUnscaled(id);
}

// Navigation.

void UILogic::Close() { UIExtension::SafeCloseUIForm(ClientApp::UI.Lock(), SerialId()); }

void UILogic::Close(const Any& userData) {
    auto ui = ClientApp::UI.Lock();
    auto form = GetUIForm();
    // Goes by the form object, so it acts on a form that the manager holds as valid. The version
    // without data goes by serial id instead.
    if (ui && form && ui->IsValidUIForm(form)) ui->CloseUIForm(form, userData);
}

std::int32_t UILogic::ChangeUI(const std::string& assetName, const std::string& groupName,
                               const std::shared_ptr<UILuaData>& next) {
    // Taken before Close, because closing runs script code that could replace luaData.
    auto current = luaData;
    Close();
    // Links the requests into a chain for BackUI. Without a next request there is no link, so the
    // new form has no way back.
    if (next) next->LastLuaData = current;
    return UIExtension::OpenUI(ClientApp::UI.Lock(), assetName, groupName, next);
}

std::int32_t UILogic::BackUI() {
    Close();
    // The form closes even when there is nothing to go back to; -1 then says that no other form
    // was opened.
    if (!luaData || !luaData->LastLuaData) return -1;
    // The earlier request keeps its own link. After A, B and C, going back from C opens B with B's
    // request, and going back again reaches A.
    auto previous = luaData->LastLuaData;
    EngineLog::Log("luaData.LastLuaData.UIFormAssetName: " + previous->UIFormAssetName +
                   " luaData.LastLuaData.GroupName " + previous->GroupName);
    // The request holds a full asset path, while OpenUI takes a name and builds the path itself,
    // so the path is turned back into a name first.
    return UIExtension::OpenUI(ClientApp::UI.Lock(), UIAssetNameOf(previous->UIFormAssetName), previous->GroupName,
                               previous);
}

void UILogic::FireEvent(const std::string& eventName, const Any& arg) { Call("OnEvent", luaOnEvent, eventName, arg); }

void UILogic::OnEscape() {
    Call("OnEscape", luaOnEscape);
    // Tested after the script has run, so its OnEscape can still clear the flag and keep the form
    // open.
    if (isCloseOnEsc) Close();
}

// Clean-up when the form object goes.

void UILogic::Clear() {
    // Both OnDestroy and OnApplicationQuit lead here, and the flag makes the second call do
    // nothing.
    if (cleared_) return;
    cleared_ = true;
    // The form can go without a close, so what OnClose releases is released here too. After a
    // normal close the pools are empty and these calls do nothing.
    Unsubscribe();
    DeleteTimers();
    StopVideos();
    ReleaseEntities();
    const auto windows = std::exchange(m_WindowMap, {});
    for (const auto& [name, window] : windows) {
        if (IsNull(window)) continue;
        window->RemoveFromParent();
        window->Dispose();
    }
    m_CloseBttun.reset();
    // The callbacks go before the environment they came from, so no handler is left pointing into
    // a released script.
    DropCallbacks();
    scriptEnv.Release();
}

}  // namespace vornel::game

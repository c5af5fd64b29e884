#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/framework/EventHandlerId.h"
#include "platform/framework/entity/Entity.h"
// UIFormLogic reads its form through a checked reference, which needs the form class.
#include "platform/framework/ui/UIForm.h"
#include "platform/framework/ui/UIFormLogic.h"
#include "platform/luabind/Handler.h"
#include "platform/uikit/UiGraph.h"
#include "platform/uikit/UiLoader.h"
#include "src/lua/ScriptEnvironment.h"

namespace vornel {
class Routine;
class SceneObject;
}  // namespace vornel

namespace vornel::fw {
class GameEventArgs;
}

namespace vornel::ui {
class UiComponent;
class UiObject;
}  // namespace vornel::ui

namespace vornel::game {

class ExceptGaussianBlur;
class GaussianBlur;
class UIAssets;
class UIInjection;
class UILuaData;
class videoRes;

// The form logic of every Lua-driven UI form. The UI manager's hooks go to the functions of the form's script:
// opened with a UILuaData, the form binds the script of its `fn` once per instance, in an environment of its own
// whose "self" is this logic, and looks its callbacks up once by name (a missing one is skipped). The base hook
// always runs first. An error raised by the script is logged as an error with its traceback and the form carries
// on, so a faulty script never breaks the UI manager's bookkeeping.
//
// Services for the script: windows made from the form's UI package (GetOrCreateWindow) with variables injected
// into the environment, entities shown into UI graph elements (AttachEntity), videos played into loader elements,
// the background blur, timers on the real-time wheel and navigation between forms (BackUI, ChangeUI). Closing the
// form releases entities, videos and timers and keeps the windows, hidden and without listeners, for the next open.
//
// A form opened without a UILuaData runs the base hooks only: no script, no stack entry, no events. A UILuaData
// whose module the Lua host has no script for opens a form without a script (an error names the module); it is
// stacked and closes as any other.
class UILogic : public fw::UIFormLogic {
public:
    static constexpr const char* kMainWindow = "Main";
    static constexpr const char* kCloseButton = "_CloseUIButton";
    static constexpr const char* kEffectGroup = "Effect";

    using Callback = lua::Handler<void()>;
    using DataCallback = lua::Handler<void(Any)>;
    using LoaderCallback = std::function<void(const std::shared_ptr<ui::UiLoader>&)>;

    UILogic();
    ~UILogic() override;
    const TypeInfo* Type() const override;

    std::shared_ptr<UIAssets> m_Assets;
    // The injection table: authored with the form template, replaced by InjectionVariable.
    std::vector<std::shared_ptr<UIInjection>> m_UIComponentInjections;
    ScriptEnvironment scriptEnv;
    DataCallback luaOnInitVariable;
    DataCallback luaOnInit;
    DataCallback luaOnOpen;
    lua::Handler<void(float, float)> luaOnUpdate;
    lua::Handler<void(std::string, Any)> luaOnEvent;
    DataCallback luaOnClose;
    lua::Handler<void(std::shared_ptr<ui::UiGraph>, std::shared_ptr<fw::Entity>, Any)> luaOnAttachEntity;
    lua::Handler<void(std::shared_ptr<ui::UiGraph>, std::shared_ptr<SceneObject>, Any)> luaOnAttachLoadingModel;
    Callback luaOnPause;
    Callback luaOnCover;
    lua::Handler<void(std::int32_t, std::int32_t)> luaOnDepthChanged;
    Callback luaOnRefocus;
    Callback luaOnResume;
    Callback luaOnReveal;
    Callback luaOnEscape;
    Callback luaLateUpdate;
    Callback luaFixedUpdate;
    // Windows made so far, by window name.
    std::map<std::string, std::shared_ptr<ui::UiObject>> m_WindowMap;
    // Free slots for scripts; the runtime never reads or writes them.
    std::shared_ptr<ui::UiObject> MainWindow;
    Any UserData;
    // The open request in effect.
    std::shared_ptr<UILuaData> luaData;
    // Whether an escape closes the form; true again at every open.
    bool isCloseOnEsc = true;
    std::shared_ptr<GaussianBlur> blur;
    std::shared_ptr<ExceptGaussianBlur> eblur;
    // Entities asked for by AttachEntity and not shown yet.
    std::vector<std::int32_t> WaitEntitysID;
    // Timers made by CreateTimer (real-time wheel).
    std::vector<std::int32_t> timerList;
    // The entity each graph element shows.
    std::map<std::shared_ptr<ui::UiGraph>, std::int32_t> PoolEntity;
    // The videos playing, by loader element.
    std::map<std::shared_ptr<ui::UiLoader>, std::shared_ptr<videoRes>> PoolVideos;
    // Scan new windows for children named "mx_..." (variables) and "ef_..." (effects).
    bool IsAutoVariable = false;
    // The "_CloseUIButton" child of the "Main" window, when there is one.
    std::shared_ptr<ui::UiObject> m_CloseBttun;

    // A timer on the real-time wheel, deleted when the form closes. A handler that raises an error is logged and
    // ends (as if it had returned false).
    std::int32_t CreateTimer(std::int32_t deley, std::int32_t cycle, const std::function<bool(std::int32_t)>& handler);
    void DeleteTimer(std::int32_t id);
    // At the end of the frame: blurs the UI camera's picture (GaussianBlur on the UI stage camera) with `target`
    // kept sharp over it (ExceptGaussianBlur on the target).
    void BackgroundBlur(const std::shared_ptr<SceneObject>& target);
    void CloseBackgroundBlur();
    // At the end of the frame: the sharp object's drawing is rebuilt.
    void UpdateBlur();
    // A routine that runs the action at the end of the current frame.
    std::shared_ptr<Routine> WaitOneFrame(const std::function<void()>& action);
    // Shows an entity (no script) of the asset into the graph element; once it is shown it becomes the element's
    // model and "OnAttachEntity" hears of it. With the placeholder flag a copy of ClientApp.LoadingModel shows
    // meanwhile ("OnAttachLoadingModel"). Returns the entity id.
    std::int32_t AttachEntity(const std::shared_ptr<ui::UiGraph>& graph, const std::string& assetName,
                              const std::string& group, const Any& userData = {}, bool showLoadingModel = false);
    // Plays the video file of the name (AssetUtility.GetDeVideoPath) into the loader. The start callback runs
    // once the video is prepared, the end callback after the end of playback, once the video has been stopped;
    // a video that cannot be played (its file is missing, say) is stopped and its end callback runs.
    void PlayVideo(const std::shared_ptr<ui::UiLoader>& loader, const std::string& videoName,
                   const LoaderCallback& onStart, const LoaderCallback& onEnd);
    // The same with a file path or an "http://", "https://" or "file://" address.
    void PlayWWWVideo(const std::shared_ptr<ui::UiLoader>& loader, const std::string& url,
                      const LoaderCallback& onStart, const LoaderCallback& onEnd);
    // Stops and releases the loader's video; nothing for a loader without one.
    void StopVideo(const std::shared_ptr<ui::UiLoader>& loader);
    void SetAutoInjectionVariable(bool on) { IsAutoVariable = on; }
    void InjectionVariable(const std::vector<std::shared_ptr<UIInjection>>& injections);
    // The window of that package component, made (and injected) on first use, added to `parent` (the root when
    // none; emptied first with `clearParent`); "Main" fills the screen. Fires GetOrCreateWindowEventArgs. None
    // when the form's package has no such component.
    std::shared_ptr<ui::UiObject> GetOrCreateWindow(const std::string& windowName,
                                                    const std::shared_ptr<ui::UiComponent>& parent = nullptr,
                                                    bool clearParent = false);
    // The form object's name: the form asset's file name without extension.
    std::string GetPackageName() const;
    // Closes this form and opens the one it replaced (ChangeUI); -1 when there is none.
    std::int32_t BackUI();
    // Closes this form and opens another that can come back here (BackUI).
    std::int32_t ChangeUI(const std::string& assetName, const std::string& groupName,
                          const std::shared_ptr<UILuaData>& next);
    // Closes this form when it is open or loading (UIExtension.SafeCloseUIForm).
    void Close();
    // Closes this open form, handing the user data to the close hooks.
    void Close(const Any& userData);
    // Calls the script's "OnEvent".
    void FireEvent(const std::string& eventName, const Any& arg);
    // The UI stack's escape: the script's "OnEscape", then a close when isCloseOnEsc is set.
    void OnEscape();

    // The injection table as JSON text (UIInjection::ParseTable), for form templates.
    std::string InjectionTable() const;
    void SetInjectionTable(const std::string& json);
    // Whether the form is open with a script request (it is stacked and fires events).
    bool IsLuaOpen() const { return luaOpen_; }

    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

protected:
    void OnInit(const Any& userData) override;
    void OnOpen(const Any& userData) override;
    void OnClose(bool isShutdown, const Any& userData) override;
    void OnPause() override;
    void OnResume() override;
    void OnCover() override;
    void OnReveal() override;
    void OnRefocus(const Any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

private:
    void BindScript();
    void ReadCallbacks();
    void DropCallbacks();
    void FillRequest();
    void ShowSuccess(const std::shared_ptr<fw::GameEventArgs>& e);
    void Unsubscribe();
    void Inject(const std::shared_ptr<ui::UiObject>& window, const std::string& windowName);
    void AutoInject(const std::shared_ptr<ui::UiObject>& object);
    void SetVariable(const std::string& name, const Any& value);
    void StartVideo(const std::shared_ptr<ui::UiLoader>& loader, const std::string& url, const LoaderCallback& onStart,
                    const LoaderCallback& onEnd);
    void ReleaseEntities();
    void StopVideos();
    void DeleteTimers();
    // Disposes the windows, stops the videos and lets the script go: nothing of the script runs afterwards.
    void Clear();
    std::int32_t SerialId() const;
    std::string GroupName() const;
    // Runs a script callback; an error is logged with its traceback and swallowed.
    template <class H, class... A>
    void Call(const char* name, const H& callback, const A&... args);
    void ReportError(const std::string& what, const std::exception& error) const;

    // Copies of ClientApp.LoadingModel shown while an element's entity loads.
    std::map<std::shared_ptr<ui::UiGraph>, std::shared_ptr<SceneObject>> placeholders_;
    fw::EventHandlerId showSuccess_;
    bool subscribed_ = false;
    bool luaOpen_ = false;
    bool cleared_ = false;
};

}  // namespace vornel::game

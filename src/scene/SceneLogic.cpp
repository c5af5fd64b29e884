/*
 * Runs one scene's script from init to quit. OnInit binds the module and ReadCallbacks caches its
 * handlers, OnEnter creates the timing wheel and opens Update, and the lifecycle methods forward
 * to the cached handlers through Call, with Owner naming the scene in error reports. OnQuit and
 * OnDestroy both end in Clear, which sets cleared_ for good: from then on Update does nothing and
 * OnEnter makes no wheel. Timers, the click ray and the lookups by name or tag work beside this on
 * the same logic.
 */
#include "src/scene/SceneLogic.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/luabind/LuaState.h"
#include "platform/uikit/Stage.h"
#include "platform/uikit/UiRoot.h"
#include "src/app/ClientApp.h"
#include "src/lua/LuaComponent.h"
#include "src/lua/ScriptCall.h"
#include "src/scene/SceneLuaData.h"

namespace vornel::game {

namespace {

// Where the primary pointer was released this frame: the mouse button 0, else the first touch that ended.
bool PointerReleased(Vector3& position) {
    if (Input::GetMouseButtonUp(0)) {
        position = Input::MousePosition();
        return true;
    }
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        // A canceled touch counts as a release as well.
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            position = Vector3(touch.position.x, touch.position.y, 0);
            return true;
        }
    }
    return false;
}

// Whether a UI object is under the screen position: the toolkit's hit test where the pointer is now (the root's
// touch target is only brought up to date after the frame's updates).
bool IsOverUI(const Vector3& position) {
    return ui::UiRoot::Instance()->HitTest(ui::Stage::FromScreen(Vector2(position.x, position.y))) != nullptr;
}

}  // namespace

SceneLogic::SceneLogic() = default;

SceneLogic::~SceneLogic() = default;

// Lifecycle.

void SceneLogic::OnInit(const Any& userData) {
    auto request = userData.As<SceneLuaData>();
    if (!request) return;
    request_ = userData;
    UserData = request->userData;
    const std::string& fn = request->fn;
    auto host = ClientApp::Lua.Lock();
    // Returning here or at the next check leaves the handlers empty, but UserData is already set
    // and OnEnter still starts the wheel, so the scene carries on without a script.
    if (!host || !host->Env()) {
        EngineLog::LogError(Owner() + ": there is no Lua machine to run module '" + fn + "'");
        return;
    }
    if (!host->HasScripts(fn)) {
        EngineLog::LogError(Owner() + ": the Lua host has no script for module '" + fn + "' (" +
                            LuaComponent::ScriptAssetName(fn) + "); the scene runs without a script");
        return;
    }
    try {
        scriptEnv.Bind(*host, fn, Any(SharedAs<SceneLogic>()));
    } catch (const lua::LuaError& e) {
        ScriptCall::ReportError(Owner() + ": module '" + fn + "'", e);
    }
    // ReadCallbacks tests the binding itself, so it may follow a failed Bind.
    ReadCallbacks();
    // The script is handed the inner userData, not the SceneLuaData around it.
    Call("OnInit", luaOnInit, request->userData);
}

void SceneLogic::OnEnter(const Any& userData) {
    IsEnter = true;
    // A logic that quit before it entered gets no wheel, so CreateTimer keeps returning 0 for it.
    if (!cleared_) {
        timerHelper = std::make_shared<TimerHelper>();
        timerHelper->init();
    }
    auto request = userData.As<SceneLuaData>();
    Call("OnEnter", luaOnEnter, request ? request->userData : Any());
}

void SceneLogic::OnActive() { Call("OnActive", luaOnActive); }

void SceneLogic::OnInActive() { Call("OnInActive", luaOnInActive); }

void SceneLogic::OnPause() { Call("OnPause", luaOnPause); }

void SceneLogic::OnRecover() { Call("OnRecover", luaOnRecover); }

// The flag changes before the callback, so the script already reads the new IsPause inside it. The
// old value is not compared: Pause(true) twice calls OnPause twice.
void SceneLogic::Pause(bool pause) {
    isPause = pause;
    if (pause)
        OnPause();
    else
        OnRecover();
}

void SceneLogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    // The wheel's handlers may quit the scene: hold it while it ticks.
    if (auto wheel = timerHelper) {
        // A timer error is reported here so that the script's OnUpdate and the click ray still get
        // their turn this frame.
        try {
            wheel->tick(elapseSeconds);
        } catch (const std::exception& e) {
            ScriptCall::ReportError(Owner() + ": timer", e);
        }
    }
    // If a timer quit the scene, DropCallbacks has already emptied this handler.
    Call("OnUpdate", luaOnUpdate, elapseSeconds, realElapseSeconds);
    CastClickRay();
}

void SceneLogic::CastClickRay() {
    Vector3 pointer;
    // The ray is cast only in a frame with a release; a missing camera, hit or object ends the
    // method without a message.
    if (!PointerReleased(pointer)) return;
    auto camera = Camera::Main();
    if (IsNull(camera)) return;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(pointer), hit, kRayLength, HitLayer)) return;
    auto object = IsNull(hit.collider) ? nullptr : hit.collider->GetSceneObject();
    if (IsNull(object)) return;
    EngineLog::Log(kRayHitLog + object->Name());
    // The UI hit test runs only when the script has a handler to call.
    if (luaOnRayHit && !IsOverUI(pointer)) Call("OnRayHit", luaOnRayHit, object, hit.point);
}

void SceneLogic::OnQuit(const Any& userData) {
    // The member is emptied before the release, so CreateTimer finds no wheel from here on,
    // OnQuit's script included, and a later OnDestroy does not release it twice. Clear has to come
    // last, since it drops the very handler that OnQuit needs.
    if (auto wheel = std::exchange(timerHelper, nullptr)) wheel->release();
    Call("OnQuit", luaOnQuit, userData);
    Clear();
}

void SceneLogic::Update() {
    // Scaled time comes first and drives the wheel: at a time scale of 0.5, a real frame of 0.02 s
    // advances the timers by 0.01 s.
    if (IsEnter && !isPause && !cleared_) OnUpdate(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

// Unlike Update, this and FixedUpdate are not held back by IsEnter or isPause; the script receives
// both from its binding until Clear empties the handlers.
void SceneLogic::LateUpdate() { Call("onLateUpdate", luaOnLateUpdate); }

void SceneLogic::FixedUpdate() { Call("onFixedUpdate", luaOnFixedUpdate); }

// Destruction without a prior quit frees the wheel and the script but does not call the script's
// OnQuit.
void SceneLogic::OnDestroy() {
    if (auto wheel = std::exchange(timerHelper, nullptr)) wheel->release();
    Clear();
}

void SceneLogic::Clear() {
    const bool bound = scriptEnv.IsBound();
    cleared_ = true;
    // The handlers go before the environment, so that none of them still holds one of its
    // functions when the collector runs.
    DropCallbacks();
    // A Clear that follows an earlier one, as when OnDestroy comes after OnQuit, has nothing bound
    // and skips the collection.
    if (!bound) return;
    scriptEnv.Release();
    // The environment and everything only it held go now, while the machine is there to collect them.
    auto host = ClientApp::Lua.Lock();
    if (host && host->Env()) host->Env()->CollectGarbage();
}

// Timers.

std::int32_t SceneLogic::CreateTimer(std::int32_t deley, std::int32_t cycle,
                                     const std::function<bool(std::int32_t)>& handler) {
    if (!timerHelper) {
        EngineLog::LogWarning(Owner() + ": CreateTimer before the scene entered or after it quit; no timer");
        return 0;
    }
    // Weak because the logic owns the wheel and the wheel owns this closure: a shared pointer
    // would close a cycle and keep the logic alive.
    std::weak_ptr<SceneLogic> self = SharedAs<SceneLogic>();
    return timerHelper->add(deley, cycle, [self, handler](std::int32_t sn) {
        // An empty handler ends its timer the first time it fires.
        if (!handler) return false;
        try {
            return handler(sn);
        } catch (const std::exception& e) {
            // The handler may have destroyed the logic before it raised the error; then there is
            // no owner to name and nothing is logged.
            if (auto me = self.lock(); me && !IsNull(me))
                ScriptCall::ReportError(me->Owner() + ": timer " + std::to_string(sn), e);
            return false;
        }
    });
}

void SceneLogic::DeleteTimer(std::int32_t id) {
    if (timerHelper) timerHelper->del(id);
}

// Lookups.

std::shared_ptr<SceneObject> SceneLogic::FindName(const std::string& name) const {
    auto scene = GetScene();
    if (!scene) return nullptr;
    // Walks a copy of the root list, independent of the scene's own.
    for (const auto& root : std::vector(scene->RootObjects())) {
        std::shared_ptr<SceneObject> found;
        root->Visit([&](SceneObject& o) {
            // Keeps the first match even if Visit calls back again after a false.
            if (found) return false;
            if (o.Name() == name) found = o.SharedAs<SceneObject>();
            return !found;
        });
        if (found) return found;
    }
    return nullptr;
}

lua::Array<std::shared_ptr<SceneObject>> SceneLogic::FindTag(const std::string& TagName, bool includeInactive) const {
    lua::Array<std::shared_ptr<SceneObject>> out;
    auto scene = GetScene();
    if (!scene) return out;
    // The engine's tag search serves active objects only, so inactive ones need a walk through the
    // scene's own roots. That walk returns true throughout and so also goes on below a match.
    if (includeInactive) {
        for (const auto& root : std::vector(scene->RootObjects()))
            root->Visit([&](SceneObject& o) {
                if (o.CompareTag(TagName)) out.push_back(o.SharedAs<SceneObject>());
                return true;
            });
        return out;
    }
    const std::string name = scene->Name();
    for (const auto& object : SceneObject::FindObjectsWithTag(TagName)) {
        auto of = object->GetScene();
        // The tag search is not limited to one scene; results are kept by scene name, the same
        // comparison IsActive makes.
        if (of && of->Name() == name) out.push_back(object);
    }
    return out;
}

std::shared_ptr<Scene> SceneLogic::GetScene() const {
    auto object = GetSceneObject();
    return IsNull(object) ? nullptr : object->GetScene();
}

std::string SceneLogic::SceneName() const {
    auto scene = GetScene();
    return scene ? scene->Name() : std::string();
}

bool SceneLogic::IsActive() const {
    Engine* engine = Engine::Current();
    auto scene = GetScene();
    if (!engine || !scene) return false;
    auto active = engine->Scenes().GetActiveScene();
    return active && active->Name() == scene->Name();
}

// The script.

void SceneLogic::ReadCallbacks() {
    // Emptied first, so that no handler of an earlier binding survives when nothing is bound now.
    DropCallbacks();
    if (!scriptEnv.IsBound()) return;
    const ScriptEnvironment& env = scriptEnv;
    // Each signature has to agree with its Handler member and with the arguments passed to Call.
    luaOnInit = env.Callback<void(Any)>("OnInit");
    luaOnEnter = env.Callback<void(Any)>("OnEnter");
    luaOnPause = env.Callback<void()>("OnPause");
    luaOnRecover = env.Callback<void()>("OnRecover");
    luaOnActive = env.Callback<void()>("OnActive");
    luaOnInActive = env.Callback<void()>("OnInActive");
    luaOnUpdate = env.Callback<void(float, float)>("OnUpdate");
    luaOnFixedUpdate = env.Callback<void()>("onFixedUpdate");
    luaOnLateUpdate = env.Callback<void()>("onLateUpdate");
    luaOnQuit = env.Callback<void(Any)>("OnQuit");
    luaOnRayHit = env.Callback<void(std::shared_ptr<SceneObject>, Vector3)>("OnRayHit");
}

void SceneLogic::DropCallbacks() {
    luaOnInit = {};
    luaOnEnter = {};
    luaOnPause = {};
    luaOnRecover = {};
    luaOnActive = {};
    luaOnInActive = {};
    luaOnUpdate = {};
    luaOnFixedUpdate = {};
    luaOnLateUpdate = {};
    luaOnQuit = {};
    luaOnRayHit = {};
}

// The owner goes in as a lambda, so its text, which takes a scene lookup, is not built up front
// for every callback of every frame.
template <class H, class... A>
void SceneLogic::Call(const char* name, const H& callback, const A&... args) {
    ScriptCall::Run([this] { return Owner(); }, name, callback, args...);
}

// Prefers the live scene's name, then the asset path. A logic in no scene with SceneAssetName
// "a/b" gives "Scene a/b", and with neither it gives "Scene (none)".
std::string SceneLogic::Owner() const {
    std::string scene = SceneName();
    if (scene.empty()) scene = SceneAssetName;
    return "Scene " + (scene.empty() ? std::string("(none)") : scene);
}

}  // namespace vornel::game

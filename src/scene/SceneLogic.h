#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Vector3.h"
#include "platform/engine/Component.h"
#include "platform/luabind/Array.h"
#include "platform/luabind/Handler.h"
#include "src/app/TimerHelper.h"
#include "src/lua/ScriptEnvironment.h"

namespace vornel {
class Scene;
class SceneObject;
}  // namespace vornel

namespace vornel::game {

// The logic of a Lua-driven scene, on the scene's "[SceneLogic]" root object (SceneExtension creates it once a
// scene loaded with a SceneLuaData has loaded). It binds the script of the request's `fn` in an environment of its
// own whose "self" is this logic, looks the script's callbacks up once by name (a missing one is skipped) and
// forwards the lifecycle to them: "OnInit", "OnEnter", "OnPause", "OnRecover", "OnActive", "OnInActive",
// "OnUpdate", "OnQuit", "OnRayHit" and, in lower case, "onFixedUpdate" and "onLateUpdate". An error raised by the
// script is logged as an error with its traceback and the scene carries on.
//
// From enter to quit the scene has a timing wheel of its own, advanced by scaled time while the scene is entered
// and not paused. A release of the primary mouse button or a touch casts a ray from the main camera through the
// pointer (100 units, the layers of HitLayer): a hit is logged, and reaches "OnRayHit" unless the pointer is over
// the UI. Quit releases the wheel and the script; nothing of the script runs afterwards.
class SceneLogic : public Component {
public:
    static constexpr float kRayLength = 100.0f;
    static constexpr const char* kRayHitLog = "射线检测到的物体名称: ";

    using Callback = lua::Handler<void()>;
    using DataCallback = lua::Handler<void(Any)>;

    SceneLogic();
    ~SceneLogic() override;
    const TypeInfo* Type() const override;

    bool IsEnter = false;
    bool isPause = false;
    ScriptEnvironment scriptEnv;
    DataCallback luaOnInit;
    DataCallback luaOnEnter;
    Callback luaOnPause;
    Callback luaOnRecover;
    Callback luaOnActive;
    Callback luaOnInActive;
    lua::Handler<void(float, float)> luaOnUpdate;
    Callback luaOnFixedUpdate;
    Callback luaOnLateUpdate;
    DataCallback luaOnQuit;
    lua::Handler<void(std::shared_ptr<SceneObject>, Vector3)> luaOnRayHit;
    Any UserData;
    std::string SceneAssetName;
    std::shared_ptr<TimerHelper> timerHelper;
    std::int32_t HitLayer = 0;

    // Binds the script of a SceneLuaData and calls "OnInit"; any other user data leaves the logic without script.
    virtual void OnInit(const Any& userData);
    // Starts the updates and the wheel, then "OnEnter" with the request's userData.
    virtual void OnEnter(const Any& userData);
    virtual void OnActive();
    virtual void OnInActive();
    virtual void OnPause();
    virtual void OnRecover();
    // The wheel, "OnUpdate", then the click ray.
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
    // Releases the wheel, calls "OnQuit" with the user data, then lets the script go.
    virtual void OnQuit(const Any& userData);

    void Pause(bool pause);
    // A timer on the scene's wheel (0 when the scene has not entered or has quit). A handler that raises an error
    // is logged and ends (as if it had returned false).
    std::int32_t CreateTimer(std::int32_t deley, std::int32_t cycle, const std::function<bool(std::int32_t)>& handler);
    void DeleteTimer(std::int32_t id);
    // The first object of this scene with the name, inactive ones included, root by root, depth first.
    std::shared_ptr<SceneObject> FindName(const std::string& name) const;
    // Objects of this scene with the tag: all of them with includeInactive, else the active ones.
    lua::Array<std::shared_ptr<SceneObject>> FindTag(const std::string& TagName, bool includeInactive) const;

    bool IsPause() const { return isPause; }
    // The engine scene holding this logic's object; null when unattached.
    std::shared_ptr<Scene> GetScene() const;
    std::string SceneName() const;
    // Whether the engine's active scene has this scene's name.
    bool IsActive() const;
    // Whether "OnQuit" ran (or the logic was destroyed): the script is gone.
    bool HasQuit() const { return cleared_; }

    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void ReadCallbacks();
    void DropCallbacks();
    void CastClickRay();
    void Clear();
    template <class H, class... A>
    void Call(const char* name, const H& callback, const A&... args);
    std::string Owner() const;

    Any request_;  // the SceneLuaData of the init
    bool cleared_ = false;
};

}  // namespace vornel::game

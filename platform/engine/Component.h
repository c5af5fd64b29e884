#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/Routine.h"

namespace vornel {

class SceneObject;
class Transform;
class TypeInfo;

// A behaviour attached to a scene object. The engine calls the hooks below:
//   Awake        once, when the component is on an active object (when added, or when the object first
//                becomes active in the hierarchy); also for disabled components
//   OnEnable     whenever the component becomes enabled on an object active in the hierarchy
//   Start        once, before the first Update
//   Update, LateUpdate, FixedUpdate, OnImmediateGui   per frame, while active and enabled and started
//   OnDisable    whenever it stops being active and enabled (also before destruction)
//   OnDestroy    once, when destroyed, if Awake ran
//   OnApplicationFocus/Pause/Quit   to every active and enabled component of the loaded scenes
// Exceptions escaping a hook are logged as exceptions and do not stop the frame.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;
    const TypeInfo* Type() const override;

    // Null once destroyed or before the component is attached.
    std::shared_ptr<SceneObject> GetSceneObject() const;
    std::shared_ptr<Transform> GetTransform() const;
    // The name of the object it is on; empty when unattached.
    std::string Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    std::shared_ptr<T> GetComponent() const;

    // Runs the body at once up to its first suspension, then as its waits come due. Returns null (and logs an
    // error) when the host is not active and enabled or no engine runs.
    std::shared_ptr<Routine> StartRoutine(std::unique_ptr<RoutineBody> body);
    std::shared_ptr<Routine> StartRoutine(RoutineTask task);
    void StopRoutine(const std::shared_ptr<Routine>& routine);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnImmediateGui() {}

    // Whether the component can be switched off; the transform cannot.
    virtual bool CanDisable() const { return true; }

    bool HasStarted() const { return started_; }

private:
    friend class SceneObject;
    friend class Engine;
    friend class RoutineScheduler;
    friend class ObjectBuilder;

    void Attach(const std::shared_ptr<SceneObject>& owner) { owner_ = owner; }
    // Delivers Awake/OnEnable/OnDisable so that the hooks match the current activity.
    void Refresh();
    void Release();

    std::weak_ptr<SceneObject> owner_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;
    bool started_ = false;
    bool destroying_ = false;
    int routineCount_ = 0;
};

}  // namespace vornel

// Component::GetComponent is defined at the end of SceneObject.h.
#include "platform/engine/SceneObject.h"

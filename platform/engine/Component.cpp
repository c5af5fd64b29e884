/*
 * Runs a component's life: Awake once, then OnEnable and OnDisable in turn as its own flag and its
 * owner's activity change. Refresh compares the wanted state with what was last notified and calls
 * just the hooks that are due, so repeated calls do no harm. The owner is held weakly and locked
 * for each use. Routines belong to the current engine's scheduler, with the component as their
 * host.
 */
#include "platform/engine/Component.h"

#include "platform/core/Type.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/HookCall.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneObject.h"

namespace vornel {

Component::~Component() = default;

const TypeInfo* Component::Type() const { return TypeRegistry::Instance().Find<Component>(); }

std::shared_ptr<SceneObject> Component::GetSceneObject() const {
    if (IsDestroyed()) return nullptr;
    return owner_.lock();
}

std::shared_ptr<Transform> Component::GetTransform() const {
    auto owner = GetSceneObject();
    return owner ? owner->GetTransform() : nullptr;
}

std::string Component::Name() const {
    auto owner = GetSceneObject();
    return owner ? owner->Name() : std::string();
}

void Component::SetEnabled(bool enabled) {
    if (!CanDisable() || enabled_ == enabled || IsDestroyed()) return;
    enabled_ = enabled;
    Refresh();
}

bool Component::IsActiveAndEnabled() const {
    if (IsDestroyed() || !enabled_) return false;
    auto owner = owner_.lock();
    return owner && owner->ActiveInHierarchy();
}

void Component::Refresh() {
    if (IsDestroyed() || destroying_) return;
    auto owner = owner_.lock();
    if (!owner) return;
    if (owner->ActiveInHierarchy() && !awoken_) {
        // Set before the hook, so a Refresh triggered from inside Awake does not call Awake again.
        awoken_ = true;
        CallHook(*this, [](Component& c) { c.Awake(); });
        // Awake may have destroyed this component, and then OnEnable must not follow.
        if (IsDestroyed() || destroying_) return;
    }
    // Activity is read anew, since Awake may have switched the component or its owner off.
    bool wanted = enabled_ && owner->ActiveInHierarchy();
    if (wanted && !enableNotified_) {
        enableNotified_ = true;
        CallHook(*this, [](Component& c) { c.OnEnable(); });
    } else if (!wanted && enableNotified_) {
        // Cleared before the hook for the same reason as above. Routines stop first, so OnDisable
        // runs with none of the earlier ones left.
        enableNotified_ = false;
        StopAllRoutines();
        CallHook(*this, [](Component& c) { c.OnDisable(); });
    }
}

void Component::Release() {
    MarkDestroyed();
    owner_.reset();
}

std::shared_ptr<Routine> Component::StartRoutine(std::unique_ptr<RoutineBody> body) {
    Engine* engine = Engine::Current();
    if (!engine || engine->IsShutDown()) {
        EngineLog::LogError("a routine can only start while an engine runs");
        return nullptr;
    }
    // A null body gives null without a log entry, unlike the two refusals around it.
    if (!body) return nullptr;
    if (!IsActiveAndEnabled()) {
        EngineLog::LogError("routine not started: its host on \"" + Name() + "\" is not active and enabled");
        return nullptr;
    }
    return engine->Routines().Start(SharedAs<Component>(), std::move(body));
}

std::shared_ptr<Routine> Component::StartRoutine(RoutineTask task) {
    return StartRoutine(std::make_unique<RoutineTask>(std::move(task)));
}

void Component::StopRoutine(const std::shared_ptr<Routine>& routine) {
    Engine* engine = Engine::Current();
    // A component can stop only routines it hosts; others, and null, are ignored.
    if (!engine || !routine || routine->Host().get() != this) return;
    engine->Routines().Stop(routine);
}

void Component::StopAllRoutines() {
    // Spares the scheduler a call when this component hosts no routine.
    if (routineCount_ == 0) return;
    if (Engine* engine = Engine::Current()) engine->Routines().StopAll(*this);
}

}  // namespace vornel

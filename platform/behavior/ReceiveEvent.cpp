/*
 * Subscribes to one event name for the length of a run and turns its arrival into a flag that the
 * next update reads. OnStart registers four handlers, one for each argument count from 0 to 3, and
 * all of them end in Received. Unsubscribe undoes this from OnEnd, OnReset and a new OnStart.
 */
#include "platform/behavior/ReceiveEvent.h"

#include "platform/behavior/BehaviorComponent.h"
#include "platform/engine/EngineLog.h"

namespace vornel::bt {

void ReceiveEvent::OnStart() {
    received_ = false;
    Unsubscribe();
    BehaviorComponent* owner = Owner();
    if (!owner) return;
    // The name is kept as it was at subscription, so Unsubscribe removes the same one even if
    // eventName changes meanwhile.
    subscribed_ = eventName.Value();
    isSubscribed_ = true;
    owner->RegisterEvent(subscribed_, EventHandler0(this, [this] { Received(0, nullptr); }));
    owner->RegisterEvent(subscribed_, EventHandler1(this, [this](const Any& a) { Received(1, &a); }));
    owner->RegisterEvent(subscribed_, EventHandler2(this, [this](const Any& a, const Any& b) {
        const Any args[] = {a, b};
        Received(2, args);
    }));
    owner->RegisterEvent(subscribed_, EventHandler3(this, [this](const Any& a, const Any& b, const Any& c) {
        const Any args[] = {a, b, c};
        Received(3, args);
    }));
}

TaskStatus ReceiveEvent::OnUpdate() { return received_ ? TaskStatus::Success : TaskStatus::Running; }

void ReceiveEvent::Received(int count, const Any* arguments) {
    // Set before the arguments are stored, so an argument that does not fit still lets the task
    // succeed.
    received_ = true;
    TaskVar<SharedVariable>* slots[] = {&argument1, &argument2, &argument3};
    // Slots beyond count keep their earlier values: after an event with two arguments, argument3
    // is unchanged.
    for (int i = 0; i < count; ++i) {
        SharedVariable* v = slots[i]->Get();
        if (!v) continue;
        try {
            v->SetValue(arguments[i]);
        } catch (const AnyError& e) {
            EngineLog::LogWarning("event '" + subscribed_ + "' argument " + std::to_string(i + 1) + ": " + e.what());
        }
    }
}

void ReceiveEvent::Unsubscribe() {
    if (!isSubscribed_) return;
    isSubscribed_ = false;
    BehaviorComponent* owner = Owner();
    if (!owner) return;
    owner->UnregisterEvent(subscribed_, EventHandler0(this, nullptr));
    owner->UnregisterEvent(subscribed_, EventHandler1(this, nullptr));
    owner->UnregisterEvent(subscribed_, EventHandler2(this, nullptr));
    owner->UnregisterEvent(subscribed_, EventHandler3(this, nullptr));
}

}  // namespace vornel::bt

/*
 * Wraps an EventPool that the component owns and forwards to it. Fire and QueuedCount take the
 * pool's queue lock; the subscription calls and FireNow use the handler table without a lock and
 * belong on the main thread.
 */
#pragma once

#include "platform/framework/EventPool.h"
#include "platform/framework/FrameworkComponent.h"

namespace vornel::fw {

// The framework's event pool as a component: queued records are delivered during its Update.
class EventComponent : public FrameworkComponent {
public:
    const TypeInfo* Type() const override;

    EventHandlerId Subscribe(int id, EventHandler handler) { return pool_.Subscribe(id, std::move(handler)); }
    bool Subscribe(int id, EventHandlerId identity, EventHandler handler) {
        return pool_.Subscribe(id, identity, std::move(handler));
    }
    bool Unsubscribe(int id, EventHandlerId identity) { return pool_.Unsubscribe(id, identity); }
    bool Check(int id, EventHandlerId identity) const { return pool_.Check(id, identity); }
    int Count(int id) const { return pool_.Count(id); }

    // Safe from any thread.
    void Fire(std::shared_ptr<Object> sender, std::shared_ptr<GameEventArgs> e) {
        pool_.Fire(std::move(sender), std::move(e));
    }
    // The handlers run before this returns, so their exceptions reach the caller. The record has
    // gone back to the reference pool by then and must not be used again.
    void FireNow(std::shared_ptr<Object> sender, std::shared_ptr<GameEventArgs> e) {
        pool_.FireNow(std::move(sender), std::move(e));
    }
    int QueuedCount() const { return pool_.QueuedCount(); }

    // The reference is valid only as long as this component lives.
    EventPool& Pool() { return pool_; }

    void Update() override;
    void OnShutdown(ShutdownType shutdownType) override;
    void OnDestroy() override;

private:
    EventPool pool_;
};

}  // namespace vornel::fw

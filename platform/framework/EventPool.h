#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/framework/EventHandler.h"
#include "platform/framework/EventHandlerId.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// Event subscriptions by event id, and delivery of event records to them.
//
// Fire queues a record (safe from any thread); Update delivers everything queued before it
// started, in firing order, to the handlers of each record's id in subscription order. A record
// fired while Update runs waits for the next Update. FireNow delivers at once. After delivery
// the record goes back to the reference pool, which clears it: a handler must not keep it.
// Subscribing and unsubscribing are main-thread operations and are safe inside a handler: a
// handler unsubscribed during a delivery is not called for it afterwards, and one subscribed
// during a delivery first hears the next record.
class EventPool {
public:
    EventPool() = default;
    EventPool(const EventPool&) = delete;
    EventPool& operator=(const EventPool&) = delete;
    ~EventPool();

    // Subscribes with a new identity; an empty handler subscribes nothing and gives an invalid identity.
    EventHandlerId Subscribe(int id, EventHandler handler);
    // Subscribes under the caller's identity; false when the identity is invalid, the handler
    // empty, or the identity already subscribed to this id.
    bool Subscribe(int id, EventHandlerId identity, EventHandler handler);
    // Removes exactly the subscription with this identity; false when there is none.
    bool Unsubscribe(int id, EventHandlerId identity);
    bool Check(int id, EventHandlerId identity) const;
    int Count(int id) const;

    void Fire(std::shared_ptr<Object> sender, std::shared_ptr<GameEventArgs> e);
    void FireNow(std::shared_ptr<Object> sender, std::shared_ptr<GameEventArgs> e);

    int QueuedCount() const;
    // Delivers the queued records. If a handler throws, its record still goes back to the pool,
    // the records behind it stay queued for the next Update, and the exception passes on.
    void Update();
    // Drops every subscription and returns the queued records to the pool undelivered.
    void Shutdown();

private:
    struct Subscription {
        EventHandlerId identity;
        EventHandler handler;
        bool active = true;
    };
    struct Queued {
        std::shared_ptr<Object> sender;
        std::shared_ptr<GameEventArgs> e;
    };

    void Deliver(const std::shared_ptr<Object>& sender, const std::shared_ptr<GameEventArgs>& e);
    // Drops a subscription; while a delivery runs it is kept (inactive) until the outermost delivery ends.
    void Retire(std::shared_ptr<Subscription> subscription);

    std::unordered_map<int, std::vector<std::shared_ptr<Subscription>>> handlers_;
    // Main thread: the handlers each running delivery walks (one list per nesting level, reused; a deque, so
    // a nested level's list never moves an outer one), and the subscriptions dropped while one runs.
    std::deque<std::vector<Subscription*>> snapshots_;
    std::size_t depth_ = 0;
    std::vector<std::shared_ptr<Subscription>> retired_;
    // Main thread: an emptied queue whose capacity the next batch reuses.
    std::vector<Queued> spare_;
    mutable std::mutex queueMutex_;
    std::vector<Queued> queue_;
};

}  // namespace vornel::fw

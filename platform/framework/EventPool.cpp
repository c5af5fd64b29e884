/*
 * Keeps handlers by event id and brings records to them, either through a queue (Fire, then
 * Update) or at once (FireNow). Both ways end in Deliver, which walks a snapshot of the handlers
 * and then releases the record to ReferencePool. The mutex covers only queue_; the handler table,
 * snapshots and retired list are main-thread state. Handlers run with the mutex released, so they
 * can call Fire themselves.
 */
#include "platform/framework/EventPool.h"

#include <algorithm>

#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ReferencePool.h"

namespace vornel::fw {

EventPool::~EventPool() {
    // Nothing may escape a destructor; a failing release only loses a pooled record.
    try {
        Shutdown();
    } catch (...) {
    }
}

EventHandlerId EventPool::Subscribe(int id, EventHandler handler) {
    EventHandlerId identity = EventHandlerId::New();
    if (!Subscribe(id, identity, std::move(handler))) return {};
    return identity;
}

bool EventPool::Subscribe(int id, EventHandlerId identity, EventHandler handler) {
    if (!handler) {
        FrameworkLog::Warning("Event handler is invalid.");
        return false;
    }
    // Only the pair of id and identity must be unique; one identity may be subscribed under
    // several ids.
    if (!identity.IsValid() || Check(id, identity)) return false;
    handlers_[id].push_back(std::make_shared<Subscription>(Subscription{identity, std::move(handler)}));
    return true;
}

bool EventPool::Unsubscribe(int id, EventHandlerId identity) {
    auto it = handlers_.find(id);
    if (it == handlers_.end()) return false;
    auto& list = it->second;
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s->identity == identity; });
    if (found == list.end()) return false;
    // Taken out before the erase because this handler may be the one running now: Retire then
    // keeps its function object alive until the walk is over.
    std::shared_ptr<Subscription> dropped = std::move(*found);
    list.erase(found);
    if (list.empty()) handlers_.erase(it);
    Retire(std::move(dropped));
    return true;
}

bool EventPool::Check(int id, EventHandlerId identity) const {
    auto it = handlers_.find(id);
    if (it == handlers_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](const auto& s) { return s->identity == identity; });
}

int EventPool::Count(int id) const {
    auto it = handlers_.find(id);
    return it == handlers_.end() ? 0 : static_cast<int>(it->second.size());
}

void EventPool::Fire(std::shared_ptr<Object> sender, std::shared_ptr<GameEventArgs> e) {
    if (!e) {
        FrameworkLog::Warning("Event is invalid.");
        return;
    }
    std::lock_guard lock(queueMutex_);
    queue_.push_back(Queued{std::move(sender), std::move(e)});
}

void EventPool::FireNow(std::shared_ptr<Object> sender, std::shared_ptr<GameEventArgs> e) {
    if (!e) {
        FrameworkLog::Warning("Event is invalid.");
        return;
    }
    Deliver(sender, e);
}

int EventPool::QueuedCount() const {
    std::lock_guard lock(queueMutex_);
    return static_cast<int>(queue_.size());
}

void EventPool::Update() {
    std::vector<Queued> batch;
    {
        std::lock_guard lock(queueMutex_);
        if (queue_.empty()) return;
        // The batch takes the records and queue_ takes the spare buffer. Whatever handlers fire
        // lands in queue_, so a handler that fires a new record each time can not keep this loop
        // going.
        batch.swap(queue_);
        queue_.swap(spare_);
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        try {
            Deliver(batch[i].sender, batch[i].e);
        } catch (...) {
            // The records behind it go back ahead of those fired since.
            std::lock_guard lock(queueMutex_);
            // With A, B and C in the batch, B throwing and D fired meanwhile, the queue becomes C,
            // D. B is not queued again, since Deliver has already released it.
            queue_.insert(queue_.begin(), std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                          std::make_move_iterator(batch.end()));
            throw;
        }
    }
    // Cleared first, so the spare keeps capacity but no senders or records alive.
    batch.clear();
    if (batch.capacity() > spare_.capacity()) spare_.swap(batch);
}

void EventPool::Deliver(const std::shared_ptr<Object>& sender, const std::shared_ptr<GameEventArgs>& e) {
    // Walks the handlers as they were when the delivery began: those subscribed meanwhile wait for the next
    // record, those unsubscribed meanwhile are skipped (Retire keeps them alive until the walk ends).
    struct Level {
        EventPool& pool;
        std::vector<Subscription*>& list;
        // Runs when the walk ends normally or by an exception. A delivery nested in another takes
        // depth_ through 1, 2, 1, 0; the retired subscriptions are freed only at 0, because an
        // outer list may still point to one dropped by an inner delivery.
        ~Level() {
            list.clear();
            if (--pool.depth_ == 0) pool.retired_.clear();
        }
    };
    try {
        if (auto it = handlers_.find(e->Id()); it != handlers_.end()) {
            if (snapshots_.size() <= depth_) snapshots_.resize(depth_ + 1);
            Level level{*this, snapshots_[depth_++]};
            // The table is read to the end before the first handler runs, so handlers may add or
            // erase subscriptions without invalidating this loop.
            for (const auto& s : it->second) level.list.push_back(s.get());
            for (Subscription* s : level.list)
                if (s->active) s->handler(sender, e);
        }
    } catch (...) {
        ReferencePool::Release(e);
        throw;
    }
    // Also reached when the id has no handlers, so an unheard record still returns to the pool.
    ReferencePool::Release(e);
}

void EventPool::Retire(std::shared_ptr<Subscription> subscription) {
    // Running walks test this flag before each call. Outside a delivery nothing else holds the
    // subscription, so it is freed when this call returns.
    subscription->active = false;
    if (depth_ > 0) retired_.push_back(std::move(subscription));
}

void EventPool::Shutdown() {
    // When a handler calls Shutdown, the handlers left in the running walk are skipped. Records
    // left in Update's batch are still passed to Deliver, which finds no handlers and just
    // releases them.
    for (auto& [id, list] : handlers_)
        for (auto& s : list) Retire(std::move(s));
    handlers_.clear();
    std::vector<Queued> dropped;
    {
        std::lock_guard lock(queueMutex_);
        // Swapped out under the lock but released after it, so that code run by a release can call
        // Fire without a deadlock.
        dropped.swap(queue_);
    }
    for (auto& q : dropped) ReferencePool::Release(q.e);
}

}  // namespace vornel::fw

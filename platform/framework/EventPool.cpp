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
    (*found)->active = false;  // a delivery in progress holds it in its snapshot
    list.erase(found);
    if (list.empty()) handlers_.erase(it);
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
    std::deque<Queued> batch;
    {
        std::lock_guard lock(queueMutex_);
        batch.swap(queue_);
    }
    while (!batch.empty()) {
        Queued next = std::move(batch.front());
        batch.pop_front();
        try {
            Deliver(next.sender, next.e);
        } catch (...) {
            std::lock_guard lock(queueMutex_);
            batch.insert(batch.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
            queue_.swap(batch);
            throw;
        }
    }
}

void EventPool::Deliver(const std::shared_ptr<Object>& sender, const std::shared_ptr<GameEventArgs>& e) {
    try {
        if (auto it = handlers_.find(e->Id()); it != handlers_.end()) {
            auto snapshot = it->second;
            for (const auto& s : snapshot)
                if (s->active) s->handler(sender, e);
        }
    } catch (...) {
        ReferencePool::Release(e);
        throw;
    }
    ReferencePool::Release(e);
}

void EventPool::Shutdown() {
    handlers_.clear();
    std::deque<Queued> dropped;
    {
        std::lock_guard lock(queueMutex_);
        dropped.swap(queue_);
    }
    for (auto& q : dropped) ReferencePool::Release(q.e);
}

}  // namespace vornel::fw

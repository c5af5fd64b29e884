#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vornel {

// A list of handlers called in subscription order. The returned id is the subscription's identity:
// Unsubscribe removes exactly that one. Handlers may subscribe or unsubscribe while being called; a handler
// removed during a call is not called afterwards, one added is called from the next Invoke on.
template <class... Args>
class Notification {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{++lastId_, std::move(handler), true});
        entries_.push_back(entry);
        return entry->id;
    }
    bool Unsubscribe(Id id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id != id) continue;
            (*it)->live = false;
            entries_.erase(it);
            return true;
        }
        return false;
    }
    void Clear() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }
    bool Empty() const { return entries_.empty(); }
    std::size_t Count() const { return entries_.size(); }

    template <class... A>
    void Invoke(A&&... args) const {
        auto snapshot = entries_;
        for (const auto& e : snapshot)
            if (e->live) e->handler(args...);
    }

private:
    struct Entry {
        Id id;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Id lastId_ = 0;
};

}  // namespace vornel

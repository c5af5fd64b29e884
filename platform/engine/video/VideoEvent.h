#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Type.h"

namespace vornel {

class VideoPlayer;

// The handlers of one notification of a video player, called in the order they were added, always on the main
// thread from the player's Update. Add returns an id that Remove(id) takes (ids are positive and never reused by
// one list). Handlers may add or remove handlers while being called: one removed is not called afterwards, one
// added is first called at the next notification. An exception from a handler reaches the engine's hook call.
template <class... Args>
class VideoEvent final : public Object {
public:
    using Handler = std::function<void(Args...)>;

    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<VideoEvent>(); }

    // An empty handler is not added (returns 0).
    std::int64_t Add(Handler handler) {
        if (!handler) return 0;
        entries_.push_back(std::make_shared<Entry>(Entry{++lastId_, std::move(handler), true}));
        return lastId_;
    }
    bool Remove(std::int64_t id) {
        return RemoveIf([id](std::int64_t entryId, const Handler&) { return entryId == id; });
    }
    // Removes the first handler the predicate (id, handler) picks.
    template <class Pred>
    bool RemoveIf(Pred pick) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (!pick((*it)->id, (*it)->handler)) continue;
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
    int Count() const { return static_cast<int>(entries_.size()); }

    void Invoke(Args... args) const {
        auto snapshot = entries_;
        for (const auto& e : snapshot)
            if (e->live) e->handler(args...);
    }

private:
    struct Entry {
        std::int64_t id;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    std::int64_t lastId_ = 0;
};

// prepareCompleted, loopPointReached: the player.
using VideoPlayerEvent = VideoEvent<const std::shared_ptr<VideoPlayer>&>;
// errorReceived: the player and the message (which names the file or address).
using VideoErrorEvent = VideoEvent<const std::shared_ptr<VideoPlayer>&, const std::string&>;

}  // namespace vornel

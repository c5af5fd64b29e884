#pragma once

#include <cstdint>

namespace vornel::fw {

// The identity of one event subscription. Two subscriptions of equal callables still have
// different identities, so unsubscribing removes exactly the one that was meant.
class EventHandlerId {
public:
    EventHandlerId() = default;

    // A process-wide unique identity; safe from any thread.
    static EventHandlerId New();

    bool IsValid() const { return value_ != 0; }
    std::uint64_t Value() const { return value_; }

    friend bool operator==(const EventHandlerId&, const EventHandlerId&) = default;

private:
    explicit EventHandlerId(std::uint64_t value) : value_(value) {}

    std::uint64_t value_ = 0;
};

}  // namespace vornel::fw

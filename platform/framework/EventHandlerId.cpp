/*
 * Hands out identities from one atomic counter, which starts at 1 because 0 marks an invalid
 * identity.
 */
#include "platform/framework/EventHandlerId.h"

#include <atomic>

namespace vornel::fw {

EventHandlerId EventHandlerId::New() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough: the number only has to be unique and orders no other memory.
    return EventHandlerId(next.fetch_add(1, std::memory_order_relaxed));
}

}  // namespace vornel::fw

/*
 * Gives each type a 32-bit id by hashing its type name, and remembers it so that later calls
 * return the same one. One mutex guards both tables.
 */
#include "platform/framework/EventIdOf.h"

#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace vornel::fw::detail {

namespace {

std::uint32_t Fnv1a(const char* text) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0, n = std::strlen(text); i < n; ++i) {
        // Without the unsigned cast, a byte above 127 could be sign-extended and flip the upper
        // bits of the hash too.
        h ^= static_cast<unsigned char>(text[i]);
        h *= 16777619u;
    }
    return h;
}

}  // namespace

std::int32_t AssignEventId(std::type_index type) {
    static std::mutex mutex;
    static std::map<std::type_index, std::int32_t> byType;
    static std::set<std::int32_t> taken;
    std::lock_guard lock(mutex);
    if (auto it = byType.find(type); it != byType.end()) return it->second;
    // If the hash is 7 and 7 is taken, the type gets 8. Which of two clashing types moves on
    // depends on which is used first, so an id can differ between runs.
    std::uint32_t h = Fnv1a(type.name());
    while (taken.count(static_cast<std::int32_t>(h))) ++h;
    auto id = static_cast<std::int32_t>(h);
    taken.insert(id);
    byType.emplace(type, id);
    return id;
}

}  // namespace vornel::fw::detail

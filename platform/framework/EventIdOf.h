#pragma once

#include <cstdint>
#include <typeindex>
#include <typeinfo>

namespace vornel::fw {

namespace detail {
// A 32-bit hash of the type's identity; a hash already taken by another type moves on to the
// next free value, so two kinds never share an id within a run.
std::int32_t AssignEventId(std::type_index type);
}  // namespace detail

// The event id of record kind T, fixed at its first use and stable for the rest of the run.
template <class T>
std::int32_t EventIdOf() {
    static const std::int32_t id = detail::AssignEventId(typeid(T));
    return id;
}

}  // namespace vornel::fw

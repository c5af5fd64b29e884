#pragma once

#include <cstdint>

namespace vornel {

// Whether a query reports trigger colliders: as Physics::QueriesIncludeTriggers says, never, or always.
enum class TriggerQuery : std::int32_t { Default = 0, Ignore = 1, Include = 2 };

}  // namespace vornel

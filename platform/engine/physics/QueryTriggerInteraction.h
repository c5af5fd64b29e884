#pragma once

#include <cstdint>

namespace vornel {

// Whether a query reports trigger colliders: as Physics::QueriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction : std::int32_t { UseGlobal = 0, Ignore = 1, Collide = 2 };

}  // namespace vornel

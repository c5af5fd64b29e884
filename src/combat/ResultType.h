#pragma once

#include <cstdint>

namespace vornel::game {

// Which kind of outcome a skill result describes.
enum class ResultType : std::int32_t { Damage = 0, Anger = 1, State = 2, BuffAddOrRemove = 3, BuffResult = 4 };

}  // namespace vornel::game

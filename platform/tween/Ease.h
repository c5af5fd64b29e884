#pragma once

#include <cstdint>

namespace vornel::tween {

// How a tween's progress (0..1 of its time) maps to the progress of its value: linear, or one of the standard
// Penner curves. Numbers are part of the script contract.
enum class Ease : std::int32_t {
    Linear = 0,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

}  // namespace vornel::tween

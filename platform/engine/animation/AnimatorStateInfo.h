#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/animation/AnimatorHash.h"

namespace vornel {

// The state an animator's layer is in: its name and hashes, its clip's length, and how far it has played
// (normalizedTime: 1 per run through the clip; it keeps growing past 1, also for clips that do not loop).
// Without a controller or state every value is empty.
struct AnimatorStateInfo {
    using IsValueType = void;

    std::string name;
    std::string tag;
    std::int32_t nameHash = 0;
    std::int32_t tagHash = 0;
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    float animatorSpeed = 1;
    bool loop = false;

    bool IsName(const std::string& n) const { return !name.empty() && n == name; }
    bool IsTag(const std::string& t) const { return !name.empty() && t == tag; }
};

}  // namespace vornel

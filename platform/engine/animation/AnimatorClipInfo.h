#pragma once

#include <memory>

namespace vornel {

class AnimationClip;

// A clip an animator's layer is playing and its weight in the layer's pose.
struct AnimatorClipInfo {
    using IsValueType = void;

    std::shared_ptr<AnimationClip> clip;
    float weight = 1;
};

}  // namespace vornel

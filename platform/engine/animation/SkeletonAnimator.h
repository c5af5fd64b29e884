#pragma once

#include "platform/engine/animation/SkeletalComponent.h"

namespace vornel {

// A 2D skeletal model whose animations the Animator on its object drives.
class SkeletonAnimator final : public SkeletalComponent {
public:
    const TypeInfo* Type() const override;
};

}  // namespace vornel

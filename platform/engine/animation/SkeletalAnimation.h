#pragma once

#include <memory>
#include <string>

#include "platform/engine/animation/SkeletalComponent.h"
#include "platform/engine/animation/SkeletalAnimationState.h"

namespace vornel {

// A 2D skeletal model that plays its own animations: its state advances in Update by the frame time × timeScale.
// Initialize starts `animationName` (when set) on track 0 with `loop`.
class SkeletalAnimation final : public SkeletalComponent {
public:
    const TypeInfo* Type() const override;

    void Update() override;
    void Initialize(bool overwrite) override;

    float timeScale = 1;
    bool loop = false;

    const std::shared_ptr<SkeletalAnimationState>& State() const { return state_; }
    const std::string& AnimationName() const { return animationName_; }
    // Plays the animation on track 0 with `loop` (when the component is built).
    void SetAnimationName(const std::string& name);

private:
    std::shared_ptr<SkeletalAnimationState> state_;
    std::string animationName_;
};

}  // namespace vornel

#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/animation/AnimatorClipInfo.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/animation/AnimatorStateInfo.h"

namespace vornel {

enum class AnimatorTimeMode : std::int32_t { Scaled = 0, FixedStep = 1, Unscaled = 2 };

// Plays the states of an animator controller on layer 0. A state's time advances in the animator's Update
// (Scaled: scaled frame time; Unscaled: unscaled; FixedStep: in FixedUpdate by the fixed step) by speed × the
// state's speed, only while the animator is active and enabled. Play switches state at once (no blending). The
// clip events passed over are called on the object's components after the step. When the animator is enabled
// again it starts over in the default state, unless keepStateWhenDisabled is set.
class Animator final : public Component {
public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    const TypeInfo* Type() const override;

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

    const std::shared_ptr<AnimatorController>& Controller() const { return controller_; }
    // Starts the new controller's default state.
    void SetController(const std::shared_ptr<AnimatorController>& controller);
    bool HasController() const { return controller_ != nullptr; }
    std::int32_t LayerCount() const { return controller_ ? 1 : 0; }

    // Plays the state from `normalizedTime` (kKeepTime: its current time when it is the current state, else 0) on
    // layer 0 (-1 is layer 0). An unknown state, another layer or a missing controller is a warning and changes
    // nothing.
    void Play(const std::string& stateName, std::int32_t layer = -1, float normalizedTime = kKeepTime);
    void Play(std::int32_t stateHash, std::int32_t layer = -1, float normalizedTime = kKeepTime);
    // Advances the current state by deltaTime × speed seconds (0 applies a Play at once).
    void Advance(float deltaTime);
    // Back to the default state at time 0.
    void ResetToDefaultState();

    AnimatorStateInfo GetCurrentAnimatorStateInfo(std::int32_t layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(std::int32_t layer) const;
    bool HasState(std::int32_t layer, std::int32_t stateHash) const;

    static std::int32_t NameHash(const std::string& name) { return AnimatorNameHash(name); }

    float speed = 1;
    AnimatorTimeMode timeMode = AnimatorTimeMode::Scaled;
    bool keepStateWhenDisabled = false;

private:
    const AnimatorController::State* Current() const;
    void Enter(std::size_t state, float normalizedTime);

    std::shared_ptr<AnimatorController> controller_;
    std::size_t state_ = 0;
    bool hasState_ = false;
    double time_ = 0;  // seconds into the current state
};

}  // namespace vornel

#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/animation/AnimatorClipInfo.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/animation/AnimatorStateInfo.h"

namespace vornel {

enum class AnimatorUpdateMode : std::int32_t { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

// Plays the states of an animator controller on layer 0. A state's time advances in the animator's Update
// (Normal: scaled frame time; UnscaledTime: unscaled; AnimatePhysics: in FixedUpdate by the fixed step) by
// speed × the state's speed, only while the animator is active and enabled. Play switches state at once (no
// blending); CrossFade does the same. The clip events passed over are called on the object's components after
// the step. When the animator is enabled again it starts over in the default state, unless
// keepAnimatorStateOnDisable is set.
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
    void CrossFade(const std::string& stateName, float transitionDuration, std::int32_t layer = -1,
                   float normalizedTime = kKeepTime);
    // Advances the current state by deltaTime × speed seconds (0 applies a Play at once).
    void Advance(float deltaTime);
    // Back to the default state at time 0.
    void Rebind();

    AnimatorStateInfo GetCurrentAnimatorStateInfo(std::int32_t layer) const;
    // No transitions are modelled: the next state is always empty.
    AnimatorStateInfo GetNextAnimatorStateInfo(std::int32_t layer) const;
    bool IsInTransition(std::int32_t /*layer*/) const { return false; }
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(std::int32_t layer) const;
    bool HasState(std::int32_t layer, std::int32_t stateHash) const;

    // Parameters by name or hash: values scripts keep on the animator (no transitions read them).
    void SetFloat(const std::string& name, float value) { floats_[AnimatorNameHash(name)] = value; }
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { bools_[AnimatorNameHash(name)] = value; }
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, std::int32_t value) { ints_[AnimatorNameHash(name)] = value; }
    std::int32_t GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name) { bools_[AnimatorNameHash(name)] = true; }
    void ResetTrigger(const std::string& name) { bools_[AnimatorNameHash(name)] = false; }

    static std::int32_t StringToHash(const std::string& name) { return AnimatorNameHash(name); }

    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepAnimatorStateOnDisable = false;
    bool applyRootMotion = false;

private:
    const AnimatorController::State* Current() const;
    void Enter(std::size_t state, float normalizedTime);

    std::shared_ptr<AnimatorController> controller_;
    std::size_t state_ = 0;
    bool hasState_ = false;
    double time_ = 0;  // seconds into the current state
    std::map<std::int32_t, float> floats_;
    std::map<std::int32_t, bool> bools_;
    std::map<std::int32_t, std::int32_t> ints_;
};

}  // namespace vornel

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Color32.h"
#include "platform/core/Vector3.h"
#include "platform/tween/JumpTween.h"
#include "platform/tween/ValueTween.h"

namespace vornel {
class Material;
class SceneObject;
class Transform;
}  // namespace vornel

namespace vornel::game {

// The game's compositions over the tween library: value tweens that report to a callback, speed-based moves,
// jumps, and the dissolve fade of a model. Every tween runs on the library's manager (ticked each frame by the
// engine); an exception or Lua error in a callback is logged with its traceback and the tween goes on. Missing
// callbacks are skipped.
class TweenUtility {
public:
    using Ptr = std::shared_ptr<tween::Tween>;
    using FloatCallback = std::function<void(float)>;
    using IntCallback = std::function<void(std::int32_t)>;
    using Vector3Callback = std::function<void(Vector3)>;
    using TweenCallback = std::function<void(Ptr)>;
    using Callback = std::function<void()>;

    // From start to end over time seconds with a linear ease; each frame's step calls `update` with the value.
    static std::shared_ptr<tween::FloatTween> TweenFloatValue(float start, FloatCallback update, float end, float time,
                                                              Callback complete);
    // The same with the library's default ease.
    static std::shared_ptr<tween::Vector3Tween> TweenVector3Value(const Vector3& start, Vector3Callback update,
                                                                  const Vector3& end, float time, Callback complete);
    static std::shared_ptr<tween::IntTween> TweenIntValue(std::int32_t start, IntCallback update, std::int32_t end,
                                                          float time, Callback complete);
    // Whether the tween ignores the time scale; returns the tween (null stays null).
    static Ptr SetUpdate(const Ptr& tween, bool independent);
    // Moves the transform's world position to `target` at `speed` units per second, linearly; each step calls
    // `update` with the tween itself. A missing transform gives a tween that is already inactive.
    static std::shared_ptr<tween::Vector3Tween> TweenMove(const std::shared_ptr<Transform>& transform,
                                                          TweenCallback update, const Vector3& target, float speed,
                                                          Callback complete);
    // A new end point for a running move, reached from where the transform is now over `duration` (a speed for
    // a speed-based move, such as TweenMove's). Returns the tween.
    static Ptr ChangeTweenMove(const Ptr& tween, const Vector3& target, float duration);
    // Jumps to `end` in `count` jumps of height `power` over `duration` seconds; `complete` runs at the end.
    static std::shared_ptr<tween::JumpTween> TweenJump(const std::shared_ptr<Transform>& transform, const Vector3& end,
                                                       float power, std::int32_t count, float duration,
                                                       Callback complete);

    // Dissolves a model: on each of its materials (see Materials) sets "_DissolveTexture" to `texture` when one is
    // given, "_EdgeColor" to `edge`, and runs "_DissolveAmount" from 0 to 1 over `time` seconds linearly. Returns
    // the tweens started, in material order (none for materials without "_DissolveAmount").
    static std::vector<Ptr> FadeAway(const std::shared_ptr<SceneObject>& object, float time, const Color32& edge,
                                     const std::shared_ptr<Object>& texture);
    // Sets "_DissolveAmount" back to 0 on the model's materials.
    static void ResetFadeAway(const std::shared_ptr<SceneObject>& object);

    // The materials a fade works on. With a skeletal component of the given kind on the object: its material set
    // of the current mask interaction (none for an unknown interaction). Otherwise the renderers' own materials
    // (Renderer::GetMaterials) of every renderer on the object and its active descendants, renderer by renderer.
    // `animatorKind`: the skeletal animator component instead of the skeletal animation component.
    static std::vector<std::shared_ptr<Material>> Materials(const std::shared_ptr<SceneObject>& object,
                                                            bool animatorKind);
};

}  // namespace vornel::game

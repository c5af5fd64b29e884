/*
 * Builds tweens on the tween library and attaches the callbacks that callers hand in. The value
 * tweens share a helper that creates the tween, then hooks up the update and completion callbacks;
 * moves and jumps wrap the library's transform tweens. The dissolve fade gathers a model's
 * materials and starts one float tween for each material that has a dissolve amount. Tweens are
 * returned to the caller, who can adjust them further.
 */
#include "src/util/TweenUtility.h"

#include <utility>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/animation/SkeletalComponent.h"
#include "platform/engine/animation/SkeletalAnimation.h"
#include "platform/engine/animation/SkeletonAnimator.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"
#include "platform/tween/TransformTweens.h"

namespace vornel::game {

namespace {

constexpr const char* kDissolveTexture = "_DissolveTexture";
constexpr const char* kEdgeColor = "_EdgeColor";
constexpr const char* kDissolveAmount = "_DissolveAmount";

// Reports the tween's current value to `update` after every step. The callback lives in the tween, so the raw
// pointer is valid whenever it runs.
template <class T, class F>
void ReportValue(tween::ValueTween<T>& tween, F update) {
    // Calling an empty std::function throws std::bad_function_call, so no hook is installed for
    // one.
    if (!update) return;
    // A shared pointer captured here would make the tween own itself through its callback and
    // never be freed.
    tween.WhenUpdated([t = &tween, update = std::move(update)] { update(t->Value()); });
}

// The result keeps its concrete value type, so a caller can still set options on it, as
// TweenFloatValue does with the ease.
template <class T, class F>
std::shared_ptr<tween::ValueTween<T>> ValueBetween(const T& start, F update, const T& end, float time,
                                                   TweenUtility::Callback complete) {
    auto tween = tween::ValueTween<T>::Between(start, end, time, {});
    ReportValue(*tween, std::move(update));
    if (complete) tween->WhenCompleted(std::move(complete));
    return tween;
}

}  // namespace

std::shared_ptr<tween::FloatTween> TweenUtility::TweenFloatValue(float start, FloatCallback update, float end,
                                                                 float time, Callback complete) {
    auto tween = ValueBetween(start, std::move(update), end, time, std::move(complete));
    tween->WithEase(tween::Ease::Linear);
    return tween;
}

std::shared_ptr<tween::Vector3Tween> TweenUtility::TweenVector3Value(const Vector3& start, Vector3Callback update,
                                                                     const Vector3& end, float time,
                                                                     Callback complete) {
    return ValueBetween(start, std::move(update), end, time, std::move(complete));
}

std::shared_ptr<tween::IntTween> TweenUtility::TweenIntValue(std::int32_t start, IntCallback update,
                                                             std::int32_t end, float time, Callback complete) {
    return ValueBetween(start, std::move(update), end, time, std::move(complete));
}

TweenUtility::Ptr TweenUtility::SetUpdate(const Ptr& tween, bool independent) {
    if (tween) tween->WithUnscaledTime(independent);
    return tween;
}

std::shared_ptr<tween::Vector3Tween> TweenUtility::TweenMove(const std::shared_ptr<Transform>& transform,
                                                             TweenCallback update, const Vector3& target,
                                                             float speed, Callback complete) {
    auto tween = tween::TransformTweens::MoveTo(transform, target, speed);
    // Speed-based timing makes the third argument of MoveTo a speed rather than a duration: a
    // distance of 10 at speed 5 takes 2 seconds. The linear ease keeps that speed constant along
    // the way.
    tween->WithSpeedBased().WithEase(tween::Ease::Linear);
    if (update) {
        tween::Tween* self = tween.get();
        // The raw pointer avoids an ownership cycle, as in ReportValue. shared_from_this then
        // gives the callback a real owner, so it may store the tween beyond the call.
        tween->WhenUpdated([self, update = std::move(update)] {
            update(std::static_pointer_cast<tween::Tween>(self->shared_from_this()));
        });
    }
    if (complete) tween->WhenCompleted(std::move(complete));
    return tween;
}

TweenUtility::Ptr TweenUtility::ChangeTweenMove(const Ptr& tween, const Vector3& target, float duration) {
    // The base tween does not expose its value type, so the end point is passed in converted form.
    // The tween given should therefore be one that animates a Vector3.
    if (tween) tween->ChangeEndFrom(AnyConvert<Vector3>::To(target), duration);
    return tween;
}

std::shared_ptr<tween::JumpTween> TweenUtility::TweenJump(const std::shared_ptr<Transform>& transform,
                                                          const Vector3& end, float power, std::int32_t count,
                                                          float duration, Callback complete) {
    auto tween = tween::TransformTweens::JumpTo(transform, end, power, count, duration);
    if (complete) tween->WhenCompleted(std::move(complete));
    return tween;
}

std::vector<std::shared_ptr<Material>> TweenUtility::Materials(const std::shared_ptr<SceneObject>& object,
                                                               bool animatorKind) {
    std::vector<std::shared_ptr<Material>> out;
    // A null object yields an empty list, which makes the fade and its reset do nothing.
    if (IsNull(object)) return out;
    std::shared_ptr<SkeletalComponent> skeletal;
    if (animatorKind)
        skeletal = object->GetComponent<SkeletonAnimator>();
    else
        skeletal = object->GetComponent<SkeletalAnimation>();
    if (skeletal) {
        for (const auto& m : skeletal->MaskMaterials())
            if (!IsNull(m)) out.push_back(m);
        // Returns even when the list is empty: once a skeletal component is found, the renderers
        // are not used as a fallback.
        return out;
    }
    // Duplicates are kept, so a material that two renderers both list comes back twice and
    // FadeAway starts two tweens for it.
    for (const auto& renderer : object->GetComponentsInChildren<Renderer>(false))
        for (const auto& m : renderer->GetMaterials())
            if (!IsNull(m)) out.push_back(m);
    return out;
}

std::vector<TweenUtility::Ptr> TweenUtility::FadeAway(const std::shared_ptr<SceneObject>& object, float time,
                                                      const Color32& edge, const std::shared_ptr<Object>& texture) {
    std::vector<Ptr> tweens;
    for (const auto& material : Materials(object, false)) {
        // Each property is tested separately, so a material without a texture slot still gets the
        // edge color. A null texture leaves the current one in place.
        if (!IsNull(texture) && material->HasProperty(kDissolveTexture)) material->SetTexture(kDissolveTexture, texture);
        if (material->HasProperty(kEdgeColor)) material->SetColor(kEdgeColor, edge.ToColor());
        // Only the tween is skipped here; a texture or edge color set just above stays.
        if (!material->HasProperty(kDissolveAmount)) continue;
        // The update callback holds the material weakly so that it does not prolong the material's
        // life; once the material is gone, the remaining steps write nothing.
        std::weak_ptr<Material> weak = material;
        // With a time of 2 seconds the linear ease puts the amount at 0.5 after 1 second.
        auto tween = TweenFloatValue(
            0.0f,
            [weak](float value) {
                if (auto m = weak.lock(); !IsNull(m)) m->SetFloat(kDissolveAmount, value);
            },
            1.0f, time, {});
        tween->WithTarget(material);
        tweens.push_back(tween);
    }
    return tweens;
}

// Writes the amount directly and stops no tween, so a fade still running on the same material
// overwrites the 0 at its next step. The dissolve texture and edge color keep their values.
void TweenUtility::ResetFadeAway(const std::shared_ptr<SceneObject>& object) {
    for (const auto& material : Materials(object, true))
        if (material->HasProperty(kDissolveAmount)) material->SetFloat(kDissolveAmount, 0.0f);
}

}  // namespace vornel::game

/*
 * Offers the TransformTweens statics to Lua as methods of a transform. Default arguments do not
 * survive the wrapping in lambdas, so each allowed argument count is registered as an overload of
 * its own, which leaves the missing arguments to the C++ defaults. Tweens come back as the base
 * pointer TweenPtr, whatever class was made. A parameter added to a static needs a new overload
 * here before scripts can pass it.
 */
#include <cstdint>
#include <memory>

#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"

namespace vornel::tween {
namespace {

using T = TransformTweens;
using Ptr = std::shared_ptr<Transform>;
using TweenPtr = std::shared_ptr<Tween>;

// An extension overload from a lambda: a static of TransformTweens whose first parameter is the transform.
template <class... A, class F>
void Extension(TypeInfo& info, const std::string& name, F f) {
    // The transform is put in front of A..., so a caller lists only the parameters after it, while
    // the type of f is deduced. The void* argument goes unused, since the statics have no object.
    info.AddMethod(name, true,
                   detail::MakeOverload<TweenPtr, Ptr, A...>(
                       [f](void*, Ptr& t, Plain<A>&... a) -> TweenPtr { return f(t, a...); }),
                   true);
}

// Lua seeds are integers; 0 draws one.
std::uint64_t SeedOf(std::int64_t seed) { return static_cast<std::uint64_t>(seed); }

}  // namespace

void ReflectTransformTweens() {
    auto b = reflection::StaticClass<T>("TransformTweens");
    TypeInfo& info = b.Info();
    // The numbers are written out a second time here and must match the enumerators of
    // RotationPath.
    ReflectEnum<RotationPath>("RotationPath", {{"Shortest", 0}, {"Euler", 1}}).SetOuter(&info);

    Extension<Vector3, float>(info, "MoveTo",
                              [](const Ptr& t, const Vector3& e, float d) { return T::MoveTo(t, e, d); });
    Extension<Vector3, float>(info, "LocalMoveTo",
                              [](const Ptr& t, const Vector3& e, float d) { return T::LocalMoveTo(t, e, d); });
    Extension<Vector3, float>(info, "ScaleTo",
                              [](const Ptr& t, const Vector3& e, float d) { return T::ScaleTo(t, e, d); });
    // Without a path the turn takes RotationPath::Shortest; the longer overload lets a script
    // choose.
    Extension<Vector3, float>(info, "RotateTo",
                              [](const Ptr& t, const Vector3& e, float d) { return T::RotateTo(t, e, d); });
    Extension<Vector3, float, RotationPath>(
        info, "RotateTo",
        [](const Ptr& t, const Vector3& e, float d, RotationPath p) { return T::RotateTo(t, e, d, p); });
    Extension<Vector3, float>(info, "LocalRotateTo",
                              [](const Ptr& t, const Vector3& e, float d) { return T::LocalRotateTo(t, e, d); });
    Extension<Vector3, float, RotationPath>(
        info, "LocalRotateTo",
        [](const Ptr& t, const Vector3& e, float d, RotationPath p) { return T::LocalRotateTo(t, e, d, p); });
    // Without an axis the zero default applies, so the turn is not held to a single axis.
    Extension<Vector3, float>(info, "TurnTo",
                              [](const Ptr& t, const Vector3& p, float d) { return T::TurnTo(t, p, d); });
    Extension<Vector3, float, Vector3>(
        info, "TurnTo",
        [](const Ptr& t, const Vector3& p, float d, const Vector3& axis) { return T::TurnTo(t, p, d, axis); });
    // JumpTo has no defaults in C++, so this is its one form.
    Extension<Vector3, float, std::int32_t, float>(
        info, "JumpTo", [](const Ptr& t, const Vector3& e, float power, std::int32_t n, float d) {
            return T::JumpTo(t, e, power, n, d);
        });
    // Leaves vibrato at 10 and elasticity at 1; the next two overloads take them one by one.
    Extension<Vector3, float>(info, "PunchPosition",
                              [](const Ptr& t, const Vector3& p, float d) { return T::PunchPosition(t, p, d); });
    Extension<Vector3, float, std::int32_t>(
        info, "PunchPosition",
        [](const Ptr& t, const Vector3& p, float d, std::int32_t v) { return T::PunchPosition(t, p, d, v); });
    Extension<Vector3, float, std::int32_t, float>(
        info, "PunchPosition", [](const Ptr& t, const Vector3& p, float d, std::int32_t v, float elasticity) {
            return T::PunchPosition(t, p, d, v, elasticity);
        });
    // Here the duration comes before the strength, the reverse of PunchPosition. The overloads
    // that follow add vibrato, randomness, fade and seed in turn, each keeping the ones before it.
    Extension<float, Vector3>(info, "ShakePosition",
                              [](const Ptr& t, float d, const Vector3& s) { return T::ShakePosition(t, d, s); });
    Extension<float, Vector3, std::int32_t>(
        info, "ShakePosition",
        [](const Ptr& t, float d, const Vector3& s, std::int32_t v) { return T::ShakePosition(t, d, s, v); });
    Extension<float, Vector3, std::int32_t, float>(
        info, "ShakePosition", [](const Ptr& t, float d, const Vector3& s, std::int32_t v, float r) {
            return T::ShakePosition(t, d, s, v, r);
        });
    Extension<float, Vector3, std::int32_t, float, bool>(
        info, "ShakePosition", [](const Ptr& t, float d, const Vector3& s, std::int32_t v, float r, bool fade) {
            return T::ShakePosition(t, d, s, v, r, fade);
        });
    // The signed seed is converted modulo 2^64, so -1 becomes the largest unsigned value and
    // negative seeds work as well as positive ones.
    Extension<float, Vector3, std::int32_t, float, bool, std::int64_t>(
        info, "ShakePosition",
        [](const Ptr& t, float d, const Vector3& s, std::int32_t v, float r, bool fade, std::int64_t seed) {
            return T::ShakePosition(t, d, s, v, r, fade, SeedOf(seed));
        });

    // Registered directly rather than through Extension, which can only return a tween, while this
    // returns the number killed.
    info.AddMethod("StopTweens", true,
                   detail::MakeOverload<int, Ptr>([](void*, Ptr& t) -> int { return T::StopTweens(t); }), true);
    info.AddMethod("StopTweens", true, detail::MakeOverload<int, Ptr, bool>([](void*, Ptr& t, bool complete) -> int {
                       return T::StopTweens(t, complete);
                   }),
                   true);
}

}  // namespace vornel::tween

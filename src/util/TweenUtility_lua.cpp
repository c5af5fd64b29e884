/*
 * Exposes the tween operations to scripts as static functions of one reflected class. Functions
 * with trailing parameters that scripts may omit go through a helper that builds the overload,
 * marks its tail optional and adds it to the type description. The others are added directly
 * through the class builder, which works on the same description.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/luabind/ContainerConvert.h"
#include "platform/luabind/Handler.h"
#include "src/util/TweenUtility.h"

namespace vornel::game {

namespace {

using X = TweenUtility;
using Ptr = X::Ptr;

// A static member whose parameters from `firstOptional` on may be left out (they read as nil).
template <class R, class... A, class F>
void StaticWithOptionalTail(TypeInfo& info, const std::string& name, std::size_t firstOptional, F f) {
    // The unused `void*` is the receiver slot, which a static function has no need for. Arguments
    // are passed on as lvalues, so the wrappers below take them by const reference and the
    // callbacks are copied into the tween functions.
    Overload overload = detail::MakeOverload<R, A...>([f](void*, Plain<A>&... a) -> R { return f(a...); });
    // The index counts from 0: with 4 for the five parameters of TweenFloatValue, only `complete`
    // becomes optional. An index at or past the parameter count marks nothing.
    for (std::size_t i = firstOptional; i < overload.params.size(); ++i) overload.params[i].optional = true;
    info.AddMethod(name, true, std::move(overload));
}

}  // namespace

void ReflectTweenUtility() {
    auto b = reflection::StaticClass<X>("TweenUtility");
    TypeInfo& info = b.Info();
    // The wrapper returns the base tween pointer, so scripts see one tween type whichever value is
    // animated. A callback that arrives empty is skipped by the C++ function.
    StaticWithOptionalTail<Ptr, float, X::FloatCallback, float, float, X::Callback>(
        info, "TweenFloatValue", 4,
        [](float start, const X::FloatCallback& update, float end, float time, const X::Callback& complete) -> Ptr {
            return X::TweenFloatValue(start, update, end, time, complete);
        });
    StaticWithOptionalTail<Ptr, Vector3, X::Vector3Callback, Vector3, float, X::Callback>(
        info, "TweenVector3Value", 4,
        [](const Vector3& start, const X::Vector3Callback& update, const Vector3& end, float time,
           const X::Callback& complete) -> Ptr { return X::TweenVector3Value(start, update, end, time, complete); });
    StaticWithOptionalTail<Ptr, std::int32_t, X::IntCallback, std::int32_t, float, X::Callback>(
        info, "TweenIntValue", 4,
        [](std::int32_t start, const X::IntCallback& update, std::int32_t end, float time,
           const X::Callback& complete) -> Ptr { return X::TweenIntValue(start, update, end, time, complete); });
    // Added directly, with no parameter marked optional here.
    b.Static("SetUpdate", &X::SetUpdate);
    // Only the tail can be left out, so `update`, in second place, still takes its position in the
    // argument list.
    StaticWithOptionalTail<Ptr, std::shared_ptr<Transform>, X::TweenCallback, Vector3, float, X::Callback>(
        info, "TweenMove", 4,
        [](const std::shared_ptr<Transform>& transform, const X::TweenCallback& update, const Vector3& target,
           float speed, const X::Callback& complete) -> Ptr {
            return X::TweenMove(transform, update, target, speed, complete);
        });
    b.Static("ChangeTweenMove", &X::ChangeTweenMove);
    // With six parameters, index 5 is `complete`; the jump has no update callback.
    StaticWithOptionalTail<Ptr, std::shared_ptr<Transform>, Vector3, float, std::int32_t, float, X::Callback>(
        info, "TweenJump", 5,
        [](const std::shared_ptr<Transform>& transform, const Vector3& end, float power, std::int32_t count,
           float duration, const X::Callback& complete) -> Ptr {
            return X::TweenJump(transform, end, power, count, duration, complete);
        });
    // Index 3 is the texture. Without one, FadeAway keeps the dissolve texture each material
    // already has. The result is a list of tweens, not a single one.
    StaticWithOptionalTail<std::vector<Ptr>, std::shared_ptr<SceneObject>, float, Color32, std::shared_ptr<Object>>(
        info, "FadeAway", 3,
        [](const std::shared_ptr<SceneObject>& object, float time, const Color32& edge,
           const std::shared_ptr<Object>& texture) { return X::FadeAway(object, time, edge, texture); });
    b.Static("ResetFadeAway", &X::ResetFadeAway);
}

}  // namespace vornel::game

/*
 * Lets scripts control tweens in bulk, by the object they are bound to or all at once. Each
 * registered function forwards to the one TweenManager instance, and those that take a target
 * first pass it through ObjectIn. Tick and Clear are not registered here, so scripts get no silent
 * way to drop tweens from this binding.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/tween/TweenManager.h"

namespace vornel::tween {
namespace {

// None becomes null and still reaches the manager; a number, string or other non-object kind
// throws instead of matching nothing. The raw pointer owns nothing, so use it only within the
// call.
const Object* ObjectIn(const Any& target) {
    if (target.IsNone()) return nullptr;
    if (target.GetKind() != Any::Kind::Object) throw AnyError("the target must be an object");
    return target.AsObject().get();
}

TweenManager& M() { return TweenManager::Instance(); }

}  // namespace

void ReflectTweenManager() {
    auto b = reflection::StaticClass<TweenManager>("TweenManager");
    TypeInfo& info = b.Info();
    reflection::Static<int, Any>(info, "KillTweensOf", [](const Any& t) { return M().KillTweensOf(ObjectIn(t)); });
    reflection::Static<int, Any, bool>(
        info, "KillTweensOf", [](const Any& t, bool complete) { return M().KillTweensOf(ObjectIn(t), complete); });
    reflection::Static<int>(info, "KillAll", [] { return M().KillAll(); });
    reflection::Static<int, bool>(info, "KillAll", [](bool complete) { return M().KillAll(complete); });
    reflection::Static<int, Any>(info, "PauseTweensOf", [](const Any& t) { return M().PauseTweensOf(ObjectIn(t)); });
    reflection::Static<int, Any>(info, "PlayTweensOf", [](const Any& t) { return M().PlayTweensOf(ObjectIn(t)); });
    reflection::Static<int, Any>(info, "CountTweensOf", [](const Any& t) { return M().CountTweensOf(ObjectIn(t)); });
    // Cast because the count is a size_t and the bound signature returns int.
    reflection::Static<int>(info, "ActiveCount", [] { return static_cast<int>(M().ActiveCount()); });
}

}  // namespace vornel::tween

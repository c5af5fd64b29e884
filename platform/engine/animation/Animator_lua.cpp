/*
 * Registers the animator and its two info structs for scripts. The enum and structs come first,
 * then the Animator members that use them. Most calls go straight to Animator, while the
 * controller property passes through AnimatorController::FromAny and the Play forms through
 * lambdas.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/animation/Animator.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {

void ReflectAnimator() {
    using A = Animator;
    // The numbers repeat those of the C++ enum and must change together with it.
    ReflectEnum<AnimatorTimeMode>("AnimatorTimeMode", {{"Scaled", 0}, {"FixedStep", 1}, {"Unscaled", 2}});
    auto info = TypeBuilder<AnimatorStateInfo>("AnimatorStateInfo");
    // The name and tag strings are not registered; scripts compare them through IsName and IsTag
    // or use the hashes.
    info.Constructor<>()
        .Field("nameHash", &AnimatorStateInfo::nameHash, false)
        .Field("tagHash", &AnimatorStateInfo::tagHash, false)
        .Field("normalizedTime", &AnimatorStateInfo::normalizedTime, false)
        .Field("length", &AnimatorStateInfo::length, false)
        .Field("speed", &AnimatorStateInfo::speed, false)
        .Field("animatorSpeed", &AnimatorStateInfo::animatorSpeed, false)
        .Field("loop", &AnimatorStateInfo::loop, false)
        .Method("IsName", &AnimatorStateInfo::IsName)
        .Method("IsTag", &AnimatorStateInfo::IsTag);
    TypeBuilder<AnimatorClipInfo>("AnimatorClipInfo")
        .Constructor<>()
        .Field("clip", &AnimatorClipInfo::clip, false)
        .Field("weight", &AnimatorClipInfo::weight, false);

    auto b = TypeBuilder<A>("Animator");
    // The script method "Update" is bound to Advance and takes a time step; it is not the
    // per-frame Update of the component.
    b.Base<Component>()
        .Constructor<>()
        .Field("speed", &A::speed)
        .Field("timeMode", &A::timeMode)
        .Field("keepStateWhenDisabled", &A::keepStateWhenDisabled)
        .Property("layerCount", &A::LayerCount)
        .Property("hasController", &A::HasController)
        .Method("GetCurrentAnimatorStateInfo", &A::GetCurrentAnimatorStateInfo)
        .Method("HasState", &A::HasState)
        .Method("Update", &A::Advance)
        .Method("ResetToDefaultState", &A::ResetToDefaultState)
        .Static("NameHash", &A::NameHash);
    TypeInfo& t = b.Info();
    reflection::Method<A, lua::Array<AnimatorClipInfo>, std::int32_t>(
        t, "GetCurrentAnimatorClipInfo",
        [](A& a, std::int32_t layer) { return lua::Array<AnimatorClipInfo>(a.GetCurrentAnimatorClipInfo(layer)); });
    // A controller, or an animator controller file ({"asset": "Hero.controller"}) in content.
    PropertyInfo controller;
    controller.name = "runtimeAnimatorController";
    controller.value = ParamOf<Any>();
    // Returns the controller object even when the property was set from a file.
    controller.get = [](void* self) { return Any(TypeBuilder<A>::Self(self)->Controller()); };
    controller.set = [](void* self, const Any& v) {
        // FromAny runs first and throws on an unsuitable value, so SetController is not reached
        // and the current controller stays. None arrives as a null controller.
        TypeBuilder<A>::Self(self)->SetController(AnimatorController::FromAny(v));
    };
    t.AddProperty(std::move(controller));
    // Default arguments are not part of a function's type, so each shorter form needs its own
    // entry. Here the layer is -1 and the time kKeepTime.
    reflection::Method<A, void, std::string>(t, "Play", [](A& a, const std::string& s) { a.Play(s); });
    reflection::Method<A, void, std::string, std::int32_t>(
        t, "Play", [](A& a, const std::string& s, std::int32_t l) { a.Play(s, l); });
    reflection::Method<A, void, std::string, std::int32_t, float>(
        t, "Play", [](A& a, const std::string& s, std::int32_t l, float n) { a.Play(s, l, n); });
    // The hash form is registered only with all three arguments. A caller wanting the default
    // layer passes -1.
    reflection::Method<A, void, std::int32_t, std::int32_t, float>(
        t, "Play", [](A& a, std::int32_t h, std::int32_t l, float n) { a.Play(h, l, n); });
}

}  // namespace vornel

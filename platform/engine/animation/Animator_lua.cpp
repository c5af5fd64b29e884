#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/animation/Animator.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {

void ReflectAnimator() {
    using A = Animator;
    ReflectEnum<AnimatorUpdateMode>("AnimatorUpdateMode", {{"Normal", 0}, {"AnimatePhysics", 1}, {"UnscaledTime", 2}});
    auto info = TypeBuilder<AnimatorStateInfo>("AnimatorStateInfo");
    info.Constructor<>()
        .Field("fullPathHash", &AnimatorStateInfo::fullPathHash, false)
        .Field("shortNameHash", &AnimatorStateInfo::shortNameHash, false)
        .Field("tagHash", &AnimatorStateInfo::tagHash, false)
        .Field("normalizedTime", &AnimatorStateInfo::normalizedTime, false)
        .Field("length", &AnimatorStateInfo::length, false)
        .Field("speed", &AnimatorStateInfo::speed, false)
        .Field("speedMultiplier", &AnimatorStateInfo::speedMultiplier, false)
        .Field("loop", &AnimatorStateInfo::loop, false)
        .Method("IsName", &AnimatorStateInfo::IsName)
        .Method("IsTag", &AnimatorStateInfo::IsTag);
    reflection::ReadOnly<AnimatorStateInfo, std::int32_t>(info.Info(), "nameHash",
                                                          [](AnimatorStateInfo& s) { return s.fullPathHash; });
    TypeBuilder<AnimatorClipInfo>("AnimatorClipInfo")
        .Constructor<>()
        .Field("clip", &AnimatorClipInfo::clip, false)
        .Field("weight", &AnimatorClipInfo::weight, false);

    auto b = TypeBuilder<A>("Animator");
    b.Base<Component>()
        .Constructor<>()
        .Field("speed", &A::speed)
        .Field("updateMode", &A::updateMode)
        .Field("keepAnimatorStateOnDisable", &A::keepAnimatorStateOnDisable)
        .Field("applyRootMotion", &A::applyRootMotion)
        .Property("layerCount", &A::LayerCount)
        .Property("hasController", &A::HasController)
        .Method("GetCurrentAnimatorStateInfo", &A::GetCurrentAnimatorStateInfo)
        .Method("GetNextAnimatorStateInfo", &A::GetNextAnimatorStateInfo)
        .Method("IsInTransition", &A::IsInTransition)
        .Method("HasState", &A::HasState)
        .Method("Update", &A::Advance)
        .Method("Rebind", &A::Rebind)
        .Method("SetFloat", &A::SetFloat)
        .Method("GetFloat", &A::GetFloat)
        .Method("SetBool", &A::SetBool)
        .Method("GetBool", &A::GetBool)
        .Method("SetInteger", &A::SetInteger)
        .Method("GetInteger", &A::GetInteger)
        .Method("SetTrigger", &A::SetTrigger)
        .Method("ResetTrigger", &A::ResetTrigger)
        .Static("StringToHash", &A::StringToHash);
    TypeInfo& t = b.Info();
    reflection::Method<A, lua::Array<AnimatorClipInfo>, std::int32_t>(
        t, "GetCurrentAnimatorClipInfo",
        [](A& a, std::int32_t layer) { return lua::Array<AnimatorClipInfo>(a.GetCurrentAnimatorClipInfo(layer)); });
    // A controller, or an animator controller file ({"asset": "Hero.controller"}) in content.
    PropertyInfo controller;
    controller.name = "runtimeAnimatorController";
    controller.value = ParamOf<Any>();
    controller.get = [](void* self) { return Any(TypeBuilder<A>::Self(self)->Controller()); };
    controller.set = [](void* self, const Any& v) { TypeBuilder<A>::Self(self)->SetController(AnimatorController::FromAny(v)); };
    t.AddProperty(std::move(controller));
    reflection::Method<A, void, std::string>(t, "Play", [](A& a, const std::string& s) { a.Play(s); });
    reflection::Method<A, void, std::string, std::int32_t>(t, "Play",
                                                           [](A& a, const std::string& s, std::int32_t l) { a.Play(s, l); });
    reflection::Method<A, void, std::string, std::int32_t, float>(
        t, "Play", [](A& a, const std::string& s, std::int32_t l, float n) { a.Play(s, l, n); });
    reflection::Method<A, void, std::int32_t, std::int32_t, float>(
        t, "Play", [](A& a, std::int32_t h, std::int32_t l, float n) { a.Play(h, l, n); });
    reflection::Method<A, void, std::string, float>(t, "CrossFade",
                                                    [](A& a, const std::string& s, float d) { a.CrossFade(s, d); });
    reflection::Method<A, void, std::string, float, std::int32_t>(
        t, "CrossFade", [](A& a, const std::string& s, float d, std::int32_t l) { a.CrossFade(s, d, l); });
    reflection::Method<A, void, std::string, float, std::int32_t, float>(
        t, "CrossFade", [](A& a, const std::string& s, float d, std::int32_t l, float n) { a.CrossFade(s, d, l, n); });
}

}  // namespace vornel

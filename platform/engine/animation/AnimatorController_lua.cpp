/*
 * Registers AnimatorController for scripts. Members whose signature fits are bound directly;
 * lambdas adapt the rest, turning vectors into lua::Array, picking one FindState overload and
 * filling in default arguments.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {

void ReflectAnimatorController() {
    using AC = AnimatorController;
    auto b = TypeBuilder<AC>("AnimatorController");
    b.Constructor<>()
        .Field("name", &AC::name)
        .Method("FindClip", &AC::FindClip)
        .Method("SetDefaultState", &AC::SetDefaultState)
        .Static("Parse", &AC::Parse);
    TypeInfo& info = b.Info();
    reflection::ReadOnly<AC, lua::Array<std::shared_ptr<AnimationClip>>>(
        info, "animationClips", [](AC& c) { return lua::Array<std::shared_ptr<AnimationClip>>(c.AnimationClips()); });
    reflection::Method<AC, lua::Array<std::string>>(info, "GetStateNames",
                                                    [](AC& c) { return lua::Array<std::string>(c.StateNames()); });
    // Scripts pass only a name and a clip, so the state gets speed 1 and an empty tag. As in C++,
    // an existing name is replaced.
    reflection::Method<AC, void, std::string, std::shared_ptr<AnimationClip>>(
        info, "AddState",
        [](AC& c, const std::string& n, const std::shared_ptr<AnimationClip>& clip) { c.AddState(n, clip); });
    reflection::Method<AC, bool, std::string>(info, "HasState",
                                              [](AC& c, const std::string& n) { return c.FindState(n) != nullptr; });
    reflection::Method<AC, float, std::string>(info, "GetStateLength", [](AC& c, const std::string& n) {
        const auto* s = c.FindState(n);
        // -1 marks an unknown state and cannot be mistaken for a parsed length, which is 0 or
        // more. A state without a clip gives 1.
        return s ? s->Length() : -1.0f;
    });
}

}  // namespace vornel

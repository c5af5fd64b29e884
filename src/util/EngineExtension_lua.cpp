/*
 * Registers the scene object helpers with reflection as static functions, each under its exact C++
 * name, including the lower-case first letter of isPlayAnimation. Callers that look functions up
 * by string depend on these names, so renaming a method in C++ need not change its string here.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/animation/TimelineDirector.h"
#include "src/util/EngineExtension.h"

namespace vornel::game {

void ReflectEngineExtension() {
    using X = EngineExtension;
    reflection::StaticClass<X>("EngineExtension")
        .Static("Release", &X::Release)
        .Static("ChangeLayer", &X::ChangeLayer)
        .Static("EnableShaderPass", &X::EnableShaderPass)
        .Static("FindName", &X::FindName)
        .Static("RemoveAllChild", &X::RemoveAllChild)
        .Static("IsNull", &X::IsNull)
        .Static("PlayAnimation", &X::PlayAnimation)
        .Static("GetAnimationLength", &X::GetAnimationLength)
        .Static("isPlayAnimation", &X::isPlayAnimation)
        .Static("SetBindValue", &X::SetBindValue)
        .Static("SetLightIntensity", &X::SetLightIntensity)
        .Static("GetLightIntensity", &X::GetLightIntensity)
        .Static("SetToonShaderParam", &X::SetToonShaderParam);
}

}  // namespace vornel::game

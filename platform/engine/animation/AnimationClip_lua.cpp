#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {

void ReflectAnimationClip() {
    TypeBuilder<AnimationEvent>("AnimationEvent")
        .Constructor<>()
        .Field("time", &AnimationEvent::time)
        .Field("functionName", &AnimationEvent::functionName)
        .Field("stringParameter", &AnimationEvent::stringParameter)
        .Field("floatParameter", &AnimationEvent::floatParameter)
        .Field("intParameter", &AnimationEvent::intParameter)
        .Field("objectReferenceParameter", &AnimationEvent::objectReferenceParameter);
    auto b = TypeBuilder<AnimationClip>("AnimationClip");
    b.Constructor<>()
        .Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("frameRate", &AnimationClip::frameRate)
        .Field("isLooping", &AnimationClip::isLooping)
        .Method("AddEvent", &AnimationClip::AddEvent);
    using Events = lua::Array<std::shared_ptr<AnimationEvent>>;
    reflection::Property<AnimationClip, Events>(
        b.Info(), "events", [](AnimationClip& c) { return Events(c.Events()); },
        [](AnimationClip& c, const Events& e) { c.SetEvents(e); });
}

}  // namespace vornel

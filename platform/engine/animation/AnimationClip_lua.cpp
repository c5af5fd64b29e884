/*
 * Describes AnimationEvent and AnimationClip to the reflection system, with their plain data as
 * fields and the clip's event list as a converted property.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {

void ReflectAnimationClip() {
    TypeBuilder<AnimationEvent>("AnimationEvent")
        .Constructor<>()
        .Field("time", &AnimationEvent::time)
        .Field("method", &AnimationEvent::method)
        .Field("stringArgument", &AnimationEvent::stringArgument)
        .Field("floatArgument", &AnimationEvent::floatArgument)
        .Field("intArgument", &AnimationEvent::intArgument)
        .Field("objectArgument", &AnimationEvent::objectArgument);
    auto b = TypeBuilder<AnimationClip>("AnimationClip");
    // The animator reads length and isLooping again on each step, so a change takes effect during
    // playback for every animator sharing the clip.
    b.Constructor<>()
        .Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("frameRate", &AnimationClip::frameRate)
        .Field("isLooping", &AnimationClip::isLooping)
        .Method("AddEvent", &AnimationClip::AddEvent);
    using Events = lua::Array<std::shared_ptr<AnimationEvent>>;
    // Assignment goes through SetEvents, which drops nulls and sorts by time, so the list read
    // back can be shorter or in another order.
    reflection::Property<AnimationClip, Events>(
        b.Info(), "events", [](AnimationClip& c) { return Events(c.Events()); },
        [](AnimationClip& c, const Events& e) { c.SetEvents(e); });
}

}  // namespace vornel

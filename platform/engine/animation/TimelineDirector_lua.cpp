/*
 * Registers the timeline types with the reflection layer, from the enums and clip classes up to
 * the director, so they can be reached by name. Plain members become fields and computed values
 * become properties. The track and clip lists are exposed read-only, and the director's asset gets
 * a hand-built property because its setter has to convert what it is given.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/animation/TimelineDirector.h"
#include "platform/engine/animation/TimelineClipAsset.h"
#include "platform/engine/animation/TimelineClipBehaviour.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {

void ReflectTimelineDirector() {
    using D = TimelineDirector;
    // The numbers here and in the next two calls repeat the enumerators in TimelineDirector.h and
    // must change with them; DirectorTimeMode starts at 1, not 0.
    ReflectEnum<DirectorState>("DirectorState", {{"Paused", 0}, {"Playing", 1}});
    ReflectEnum<TimelineEndMode>("TimelineEndMode", {{"Hold", 0}, {"Loop", 1}, {"Stop", 2}});
    ReflectEnum<DirectorTimeMode>("DirectorTimeMode", {{"Scaled", 1}, {"Unscaled", 2}, {"Manual", 3}});
    TypeBuilder<TimelineClipBehaviour>("TimelineClipBehaviour").Constructor<>();
    TypeBuilder<TimelineClipAsset>("TimelineClipAsset").Constructor<>();
    // The end has a getter only, because it is worked out from the other two: start 2 and duration
    // 3 read as 5.
    TypeBuilder<TimelineClip>("TimelineClip")
        .Field("displayName", &TimelineClip::displayName)
        .Field("start", &TimelineClip::start)
        .Field("duration", &TimelineClip::duration)
        .Field("asset", &TimelineClip::asset)
        .Property("end", &TimelineClip::End);
    // The builder is kept in a variable because the ReadOnly helper below needs its Info().
    auto track = TypeBuilder<TimelineTrack>("TimelineTrack");
    track.Field("name", &TimelineTrack::name).Field("kind", &TimelineTrack::kind).Field("muted", &TimelineTrack::muted);
    reflection::ReadOnly<TimelineTrack, lua::Array<std::shared_ptr<TimelineClip>>>(
        track.Info(), "clips", [](TimelineTrack& t) { return lua::Array<std::shared_ptr<TimelineClip>>(t.clips); });
    TypeBuilder<TimelineOutput>("TimelineOutput")
        .Constructor<>()
        .Field("streamName", &TimelineOutput::streamName, false)
        .Field("key", &TimelineOutput::key, false)
        .Field("kind", &TimelineOutput::kind, false);
    auto timeline = TypeBuilder<Timeline>("Timeline");
    timeline.Constructor<>()
        .Field("name", &Timeline::name)
        .Property("duration", &Timeline::Duration, &Timeline::SetDuration)
        .Static("Parse", &Timeline::Parse);
    reflection::ReadOnly<Timeline, lua::Array<std::shared_ptr<TimelineTrack>>>(
        timeline.Info(), "tracks", [](Timeline& t) { return lua::Array<std::shared_ptr<TimelineTrack>>(t.tracks); });
    // Reading outputs calls Outputs() each time, so the result follows the current tracks.
    reflection::ReadOnly<Timeline, lua::Array<TimelineOutput>>(
        timeline.Info(), "outputs", [](Timeline& t) { return lua::Array<TimelineOutput>(t.Outputs()); });

    // The four fields are written directly and take effect when the director next reads them,
    // while a write to time goes through SetTime and is clamped to the duration.
    auto b = TypeBuilder<D>("TimelineDirector");
    b.Base<Component>()
        .Constructor<>()
        .Field("endMode", &D::endMode)
        .Field("timeMode", &D::timeMode)
        .Field("playOnAwake", &D::playOnAwake)
        .Field("initialTime", &D::initialTime)
        .Property("state", &D::State)
        .Property("time", &D::GetTime, &D::SetTime)
        .Property("duration", &D::Duration)
        .Method("Play", &D::Play)
        .Method("Pause", &D::Pause)
        .Method("Resume", &D::Resume)
        .Method("Stop", &D::Stop)
        .Method("Evaluate", &D::Evaluate)
        .Method("GetGenericBinding", &D::GetGenericBinding)
        .Method("SetGenericBinding", &D::SetGenericBinding)
        .Method("ClearGenericBinding", &D::ClearGenericBinding);
    // A timeline, or a timeline file ({"asset": "Intro.playable"}) in content.
    PropertyInfo asset;
    asset.name = "playableAsset";
    asset.value = ParamOf<Any>();
    asset.get = [](void* self) { return Any(TypeBuilder<D>::Self(self)->GetPlayableAsset()); };
    // FromAny runs first, so a value it rejects by throwing leaves the current asset in place and
    // playing. Null is accepted and clears the asset, stopping the director if it has a graph.
    asset.set = [](void* self, const Any& v) { TypeBuilder<D>::Self(self)->SetPlayableAsset(Timeline::FromAny(v)); };
    b.Info().AddProperty(std::move(asset));
}

}  // namespace vornel

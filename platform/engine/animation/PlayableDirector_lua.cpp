/*
 * Registers the playable director, its timeline types and their enums for scripts. A script
 * reaches the parts from the top down: the director's playableAsset gives a timeline, its tracks
 * give the clips, and each clip refers to its asset. Vectors are handed over as lua::Array through
 * lambdas, and the asset property converts its input with TimelineAsset::FromAny.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/animation/PlayableBehaviour.h"
#include "platform/engine/animation/PlayableClipAsset.h"
#include "platform/engine/animation/PlayableDirector.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {

void ReflectPlayableDirector() {
    using D = PlayableDirector;
    ReflectEnum<PlayState>("PlayState", {{"Paused", 0}, {"Playing", 1}});
    ReflectEnum<DirectorWrapMode>("DirectorWrapMode", {{"Hold", 0}, {"Loop", 1}, {"None", 2}});
    // The numbering starts at 1, so 0 has no name here. The values have to match the C++ enum.
    ReflectEnum<DirectorUpdateMode>("DirectorUpdateMode", {{"GameTime", 1}, {"UnscaledGameTime", 2}, {"Manual", 3}});
    TypeBuilder<PlayableBehaviour>("PlayableBehaviour").Constructor<>();
    TypeBuilder<PlayableClipAsset>("PlayableClipAsset").Constructor<>();
    // No constructor is registered for TimelineClip or TrackAsset, unlike TimelineAsset. "end" is
    // bound to a getter alone, while start and duration are fields.
    TypeBuilder<TimelineClip>("TimelineClip")
        .Field("displayName", &TimelineClip::displayName)
        .Field("start", &TimelineClip::start)
        .Field("duration", &TimelineClip::duration)
        .Field("asset", &TimelineClip::asset)
        .Property("end", &TimelineClip::End);
    // The builder is kept in a variable because the array property below is added through its
    // Info().
    auto track = TypeBuilder<TrackAsset>("TrackAsset");
    track.Field("name", &TrackAsset::name).Field("kind", &TrackAsset::kind).Field("muted", &TrackAsset::muted);
    reflection::ReadOnly<TrackAsset, lua::Array<std::shared_ptr<TimelineClip>>>(
        track.Info(), "clips", [](TrackAsset& t) { return lua::Array<std::shared_ptr<TimelineClip>>(t.clips); });
    TypeBuilder<PlayableBinding>("PlayableBinding")
        .Constructor<>()
        .Field("streamName", &PlayableBinding::streamName, false)
        .Field("sourceObject", &PlayableBinding::sourceObject, false)
        .Field("outputTargetType", &PlayableBinding::outputTargetType, false);
    auto timeline = TypeBuilder<TimelineAsset>("TimelineAsset");
    timeline.Constructor<>()
        .Field("name", &TimelineAsset::name)
        .Property("duration", &TimelineAsset::Duration, &TimelineAsset::SetDuration)
        .Static("Parse", &TimelineAsset::Parse);
    // Tracks and outputs have no setter here; the duration does.
    reflection::ReadOnly<TimelineAsset, lua::Array<std::shared_ptr<TrackAsset>>>(
        timeline.Info(), "tracks", [](TimelineAsset& t) { return lua::Array<std::shared_ptr<TrackAsset>>(t.tracks); });
    reflection::ReadOnly<TimelineAsset, lua::Array<PlayableBinding>>(
        timeline.Info(), "outputs", [](TimelineAsset& t) { return lua::Array<PlayableBinding>(t.Outputs()); });

    // Methods are bound by plain member pointers, which works only while each name has a single
    // overload. Adding a second Play, for example, would make &D::Play ambiguous and call for
    // lambdas.
    auto b = TypeBuilder<D>("PlayableDirector");
    b.Base<Component>()
        .Constructor<>()
        .Field("extrapolationMode", &D::extrapolationMode)
        .Field("timeUpdateMode", &D::timeUpdateMode)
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
    // Gives back the timeline object, also after a file was assigned.
    asset.get = [](void* self) { return Any(TypeBuilder<D>::Self(self)->GetPlayableAsset()); };
    // The conversion is evaluated before SetPlayableAsset is called, so if FromAny throws, the
    // director keeps its present asset.
    asset.set = [](void* self, const Any& v) { TypeBuilder<D>::Self(self)->SetPlayableAsset(TimelineAsset::FromAny(v)); };
    // The PropertyInfo is moved into the type, so it must be complete before this line and not be
    // used after it.
    b.Info().AddProperty(std::move(asset));
}

}  // namespace vornel

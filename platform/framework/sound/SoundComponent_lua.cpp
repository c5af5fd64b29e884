/*
 * Exposes the sound component to scripts under the name SoundComponent. Members with a single
 * meaning go through the builder as plain member pointers, while PlaySound and the stop, pause and
 * resume calls are registered on the same TypeInfo as one small lambda per accepted argument list.
 * Each lambda forwards to the C++ overload and fills in the arguments the script left out. The
 * order in which the PlaySound forms are registered matters, because it settles calls that fit
 * more than one of them.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/sound/PlaySoundParams.h"
#include "platform/framework/sound/SoundAgent.h"
#include "platform/framework/sound/SoundComponent.h"
#include "platform/framework/sound/SoundGroup.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel::fw {

void ReflectSoundComponent() {
    using S = SoundComponent;
    using Str = std::string;
    using Params = std::shared_ptr<PlaySoundParams>;
    using ObjectPtr = std::shared_ptr<SceneObject>;
    // The builder is kept in a variable because its TypeInfo is needed again after the chain, for
    // the overloads added by hand.
    auto b = TypeBuilder<S>("SoundComponent");
    // Both AddSoundGroup overloads share a name, so each needs the cast to choose one member
    // pointer; the other methods in this chain are not overloaded and have no default arguments.
    b.Base<FrameworkComponent>()
        .Constructor<>()
        .Method("AddSoundGroup", static_cast<bool (S::*)(const Str&, std::int32_t)>(&S::AddSoundGroup))
        .Method("AddSoundGroup",
                static_cast<bool (S::*)(const Str&, bool, bool, float, std::int32_t)>(&S::AddSoundGroup))
        .Method("HasSoundGroup", &S::HasSoundGroup)
        .Method("GetSoundGroup", &S::GetSoundGroup)
        .Method("GetAllSoundGroups", &S::GetAllSoundGroups)
        .Property("SoundGroupCount", &S::SoundGroupCount)
        .Method("IsLoadingSound", &S::IsLoadingSound)
        .Method("GetAllLoadingSoundSerialIds", &S::GetAllLoadingSoundSerialIds)
        .Method("IsPlayingSound", &S::IsPlayingSound)
        .Method("GetAllPlayingSoundSerialIds", &S::GetAllPlayingSoundSerialIds)
        .Method("GetSoundAgent", &S::GetSoundAgent)
        .Method("StopAllLoadingSounds", &S::StopAllLoadingSounds);
    // Default arguments are not part of a member pointer's type, so a call with fewer arguments
    // needs its own entry here for each length.
    TypeInfo& info = b.Info();

    // PlaySound(asset, group [, priority] [, params] [, bindingObject | worldPosition] [, userData]). Among
    // equal fits the first listed wins, so nil where the user data or a binding could go is neither.
    reflection::Method<S, std::int32_t, Str, Str>(info, "PlaySound",
                                                  [](S& s, const Str& a, const Str& g) { return s.PlaySound(a, g); });
    reflection::Method<S, std::int32_t, Str, Str, std::int32_t>(
        info, "PlaySound", [](S& s, const Str& a, const Str& g, std::int32_t p) { return s.PlaySound(a, g, p); });
    // Stands before the Any form of the same length, so a nil third argument that fits both
    // equally means default params, not user data. Priority becomes 0.
    reflection::Method<S, std::int32_t, Str, Str, Params>(
        info, "PlaySound", [](S& s, const Str& a, const Str& g, const Params& ps) { return s.PlaySound(a, g, 0, ps); });
    // User data directly after the group: the u argument has to travel in fifth place, so priority
    // 0 and null params are spelled out before it.
    reflection::Method<S, std::int32_t, Str, Str, Any>(
        info, "PlaySound",
        [](S& s, const Str& a, const Str& g, const Any& u) { return s.PlaySound(a, g, 0, nullptr, u); });
    reflection::Method<S, std::int32_t, Str, Str, std::int32_t, Params>(
        info, "PlaySound",
        [](S& s, const Str& a, const Str& g, std::int32_t p, const Params& ps) { return s.PlaySound(a, g, p, ps); });
    reflection::Method<S, std::int32_t, Str, Str, std::int32_t, Any>(
        info, "PlaySound", [](S& s, const Str& a, const Str& g, std::int32_t p, const Any& u) {
            return s.PlaySound(a, g, p, nullptr, u);
        });
    reflection::Method<S, std::int32_t, Str, Str, Params, Any>(
        info, "PlaySound",
        [](S& s, const Str& a, const Str& g, const Params& ps, const Any& u) { return s.PlaySound(a, g, 0, ps, u); });
    // Comes before the two binding forms of five arguments. With PlaySound(a, g, 0, nil, nil) the
    // last nil is then taken as empty user data and the sound plays unbound, instead of reaching
    // the bound overload with a null object.
    reflection::Method<S, std::int32_t, Str, Str, std::int32_t, Params, Any>(
        info, "PlaySound", [](S& s, const Str& a, const Str& g, std::int32_t p, const Params& ps, const Any& u) {
            return s.PlaySound(a, g, p, ps, u);
        });
    // The object is accepted in fifth place only, so a script must pass priority and params first.
    // The static type of o selects the bound C++ overload.
    reflection::Method<S, std::int32_t, Str, Str, std::int32_t, Params, ObjectPtr>(
        info, "PlaySound", [](S& s, const Str& a, const Str& g, std::int32_t p, const Params& ps, const ObjectPtr& o) {
            return s.PlaySound(a, g, p, ps, o);
        });
    reflection::Method<S, std::int32_t, Str, Str, std::int32_t, Params, Vector3>(
        info, "PlaySound", [](S& s, const Str& a, const Str& g, std::int32_t p, const Params& ps, const Vector3& v) {
            return s.PlaySound(a, g, p, ps, v);
        });
    reflection::Method<S, std::int32_t, Str, Str, std::int32_t, Params, ObjectPtr, Any>(
        info, "PlaySound",
        [](S& s, const Str& a, const Str& g, std::int32_t p, const Params& ps, const ObjectPtr& o, const Any& u) {
            return s.PlaySound(a, g, p, ps, o, u);
        });
    // The longest form, with all six arguments given; a Vector3 in fifth place is what separates
    // it from the object form above.
    reflection::Method<S, std::int32_t, Str, Str, std::int32_t, Params, Vector3, Any>(
        info, "PlaySound",
        [](S& s, const Str& a, const Str& g, std::int32_t p, const Params& ps, const Vector3& v, const Any& u) {
            return s.PlaySound(a, g, p, ps, v, u);
        });

    // Without a fade argument the C++ default of 0 seconds applies, so a playing sound stops at
    // once.
    reflection::Method<S, bool, std::int32_t>(info, "StopSound", [](S& s, std::int32_t id) { return s.StopSound(id); });
    reflection::Method<S, bool, std::int32_t, float>(
        info, "StopSound", [](S& s, std::int32_t id, float fade) { return s.StopSound(id, fade); });
    reflection::Method<S, void>(info, "StopAllLoadedSounds", [](S& s) { s.StopAllLoadedSounds(); });
    reflection::Method<S, void, float>(info, "StopAllLoadedSounds",
                                       [](S& s, float fade) { s.StopAllLoadedSounds(fade); });
    reflection::Method<S, bool, std::int32_t>(info, "PauseSound",
                                              [](S& s, std::int32_t id) { return s.PauseSound(id); });
    reflection::Method<S, bool, std::int32_t, float>(
        info, "PauseSound", [](S& s, std::int32_t id, float fade) { return s.PauseSound(id, fade); });
    reflection::Method<S, bool, std::int32_t>(info, "ResumeSound",
                                              [](S& s, std::int32_t id) { return s.ResumeSound(id); });
    reflection::Method<S, bool, std::int32_t, float>(
        info, "ResumeSound", [](S& s, std::int32_t id, float fade) { return s.ResumeSound(id, fade); });
}

}  // namespace vornel::fw

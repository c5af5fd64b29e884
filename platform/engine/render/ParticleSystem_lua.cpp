/*
 * Exposes particle systems, their two settings modules and the stop mode to scripts. The settings
 * can be reached through the module objects or directly on the system, and both routes write the
 * same module fields, so there is no second copy to keep in step. Simulation reads those fields as
 * it runs, so a change takes effect from the next step. Methods with default arguments get one
 * overload per argument count.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/render/ParticleSystem.h"

namespace vornel {
namespace {

// A setting of the main module also written on the system itself, so that templates can set it as a field.
template <class V>
void MainSetting(TypeInfo& info, const std::string& name, V ParticleSystemMainModule::*member) {
    // Reads and writes go through Main() at each call; the system stores nothing itself. The
    // member pointer is captured by value and so outlives this function.
    reflection::Property<ParticleSystem, V>(
        info, name, [member](ParticleSystem& p) { return (*p.Main()).*member; },
        [member](ParticleSystem& p, const V& v) { (*p.Main()).*member = v; });
}

}  // namespace

void ReflectParticleSystem() {
    using PS = ParticleSystem;
    using Main = ParticleSystemMainModule;
    using Emission = ParticleSystemEmissionModule;
    // The numbers must match the values in the C++ enum, since they are listed by hand.
    ReflectEnum<ParticleStopMode>("ParticleStopMode", {{"ClearParticles", 0}, {"LetParticlesDie", 1}});
    TypeBuilder<Main>("ParticleSystemMainModule")
        .Field("duration", &Main::duration)
        .Field("loop", &Main::loop)
        .Field("startDelay", &Main::startDelay)
        .Field("startLifetime", &Main::startLifetime)
        .Field("startSpeed", &Main::startSpeed)
        .Field("startSize", &Main::startSize)
        .Field("startColor", &Main::startColor)
        .Field("simulationSpeed", &Main::simulationSpeed)
        .Field("playOnAwake", &Main::playOnAwake)
        .Field("maxParticles", &Main::maxParticles)
        .Field("useUnscaledTime", &Main::useUnscaledTime);
    TypeBuilder<Emission>("ParticleSystemEmissionModule")
        .Field("enabled", &Emission::enabled)
        .Field("rateOverTime", &Emission::rateOverTime);

    auto b = TypeBuilder<PS>("ParticleSystem");
    // main and emission have getters only: scripts change the fields of a module but do not swap
    // the module. Simulate acts on this system alone, without children.
    b.Base<Component>()
        .Constructor<>()
        .Property("main", &PS::Main)
        .Property("emission", &PS::Emission)
        .Property("isPlaying", &PS::IsPlaying)
        .Property("isPaused", &PS::IsPaused)
        .Property("isStopped", &PS::IsStopped)
        .Property("isEmitting", &PS::IsEmitting)
        .Property("time", &PS::GetTime, &PS::SetTime)
        .Property("particleCount", &PS::ParticleCount)
        .Method("Simulate", &PS::Simulate);
    TypeInfo& info = b.Info();
    // V is deduced from the member pointer, so the property takes the type of the module field.
    MainSetting(info, "duration", &Main::duration);
    MainSetting(info, "loop", &Main::loop);
    MainSetting(info, "startDelay", &Main::startDelay);
    MainSetting(info, "startLifetime", &Main::startLifetime);
    MainSetting(info, "startSpeed", &Main::startSpeed);
    MainSetting(info, "startSize", &Main::startSize);
    MainSetting(info, "startColor", &Main::startColor);
    MainSetting(info, "simulationSpeed", &Main::simulationSpeed);
    MainSetting(info, "playOnAwake", &Main::playOnAwake);
    MainSetting(info, "maxParticles", &Main::maxParticles);
    MainSetting(info, "useUnscaledTime", &Main::useUnscaledTime);
    // Written out by hand because MainSetting accepts only members of the main module and this
    // field belongs to the emission module. The emission switch `enabled` is not mirrored here and
    // is reached through `emission`.
    reflection::Property<PS, float>(
        info, "rateOverTime", [](PS& p) { return p.Emission()->rateOverTime; },
        [](PS& p, float v) { p.Emission()->rateOverTime = v; });
    // A member pointer does not carry default arguments, so the call without arguments needs its
    // own lambda; it uses withChildren = true.
    reflection::Method<PS, void>(info, "Play", [](PS& p) { p.Play(); });
    reflection::Method<PS, void, bool>(info, "Play", [](PS& p, bool children) { p.Play(children); });
    // The two shorter forms use LetParticlesDie, so live particles remain; only the
    // three-parameter form below can ask for them to be cleared.
    reflection::Method<PS, void>(info, "Stop", [](PS& p) { p.Stop(); });
    reflection::Method<PS, void, bool>(info, "Stop", [](PS& p, bool children) { p.Stop(children); });
    reflection::Method<PS, void, bool, ParticleStopMode>(
        info, "Stop", [](PS& p, bool children, ParticleStopMode how) { p.Stop(children, how); });
    reflection::Method<PS, void>(info, "Pause", [](PS& p) { p.Pause(); });
    reflection::Method<PS, void, bool>(info, "Pause", [](PS& p, bool children) { p.Pause(children); });
    reflection::Method<PS, void>(info, "Clear", [](PS& p) { p.Clear(); });
    reflection::Method<PS, void, bool>(info, "Clear", [](PS& p, bool children) { p.Clear(children); });
    // Without an argument, children count too: a finished parent still reports true while a child
    // system is alive.
    reflection::Method<PS, bool>(info, "IsAlive", [](PS& p) { return p.IsAlive(); });
    reflection::Method<PS, bool, bool>(info, "IsAlive", [](PS& p, bool children) { return p.IsAlive(children); });
}

}  // namespace vornel

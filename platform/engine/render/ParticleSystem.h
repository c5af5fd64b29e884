#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/render/ParticleSystemEmissionModule.h"
#include "platform/engine/render/ParticleSystemMainModule.h"

namespace vornel {

enum class ParticleStopMode : std::int32_t { ClearParticles = 0, LetParticlesDie = 1 };

// A particle emitter, simulated headlessly as particle birth times: while playing it emits `rateOverTime` particles
// a second (at most `maxParticles` alive), each living `startLifetime` seconds of its time. A system that does not
// loop stops emitting after `duration`; once nothing is emitted and no particle lives, it is stopped. Stop with
// StopEmitting stops it at once and lets the particles die; StopEmittingAndClear also removes them. `withChildren`
// applies an operation to the systems of the child objects too. A system with playOnAwake starts whenever it
// becomes active and enabled. Time advances in Update (scaled, or unscaled with useUnscaledTime, times
// simulationSpeed).
class ParticleSystem final : public Component {
public:
    ParticleSystem();
    const TypeInfo* Type() const override;

    void OnEnable() override;
    void Update() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopMode behavior = ParticleStopMode::LetParticlesDie);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Whether it emits or has live particles (or a child does).
    bool IsAlive(bool withChildren = true) const;
    // Advances the simulation by `seconds` as Update would.
    void Simulate(float seconds);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    bool IsEmitting() const;
    float GetTime() const { return static_cast<float>(time_); }
    void SetTime(float time) { time_ = time < 0 ? 0 : time; }
    std::int32_t ParticleCount() const { return static_cast<std::int32_t>(births_.size()); }

    const std::shared_ptr<ParticleSystemMainModule>& Main() const { return main_; }
    const std::shared_ptr<ParticleSystemEmissionModule>& Emission() const { return emission_; }

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForEach(bool withChildren, F&& f);

    std::shared_ptr<ParticleSystemMainModule> main_;
    std::shared_ptr<ParticleSystemEmissionModule> emission_;
    State state_ = State::Stopped;
    double time_ = 0;      // since the current play began, delay included
    double clock_ = 0;     // the system's own running clock, which particle ages use
    double emitDebt_ = 0;  // particles owed to the emission rate
    std::deque<double> births_;
};

}  // namespace vornel

/*
 * Simulates particles as a queue of birth times. Update picks the time source and hands the step
 * to Simulate, which advances the clocks, turns the emission rate into births, retires old
 * particles and finally stops a finished system. Play, Stop, Pause and Clear change only state,
 * and ForEach spreads them over child systems.
 */
#include "platform/engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Type.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace vornel {

const TypeInfo* ParticleSystemMainModule::Type() const {
    return TypeRegistry::Instance().Find<ParticleSystemMainModule>();
}
const TypeInfo* ParticleSystemEmissionModule::Type() const {
    return TypeRegistry::Instance().Find<ParticleSystemEmissionModule>();
}

// Both modules exist from construction and are never replaced, so the other methods dereference
// them without a null check.
ParticleSystem::ParticleSystem()
    : main_(std::make_shared<ParticleSystemMainModule>()),
      emission_(std::make_shared<ParticleSystemEmissionModule>()) {}

const TypeInfo* ParticleSystem::Type() const { return TypeRegistry::Instance().Find<ParticleSystem>(); }

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    auto owner = GetSceneObject();
    // A system without a scene object has no hierarchy to search, so the operation applies to it
    // alone.
    if (!owner) {
        f(*this);
        return;
    }
    for (const auto& ps : owner->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::OnEnable() {
    if (main_->playOnAwake) {
        // Forcing Stopped makes Play take its restart branch; a system disabled while playing
        // would otherwise return early and keep its old time.
        state_ = State::Stopped;
        births_.clear();
        Play(false);
    }
}

bool ParticleSystem::IsEmitting() const {
    if (state_ != State::Playing || !emission_->enabled) return false;
    const double active = time_ - main_->startDelay;
    // With startDelay 1 and duration 5, a system that does not loop emits from time 1 up to, but
    // not including, 6.
    return active >= 0 && (main_->loop || active < main_->duration);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Playing) return;
        // Only a stopped system restarts from zero; a paused one resumes with its time and
        // fractional debt intact.
        if (ps.state_ == State::Stopped) {
            ps.time_ = 0;
            ps.emitDebt_ = 0;
        }
        ps.state_ = State::Playing;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopMode behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& ps) {
        ps.state_ = State::Stopped;
        ps.emitDebt_ = 0;
        if (behavior == ParticleStopMode::ClearParticles) ps.births_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) { ps.births_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& ps) {
        // A paused system counts as alive even with no particles, and so does a playing one still
        // waiting out its delay.
        return !ps.births_.empty() || ps.state_ == State::Paused || ps.IsEmitting() ||
               (ps.state_ == State::Playing && ps.time_ < ps.main_->startDelay);
    };
    if (alive(*this)) return true;
    if (!withChildren) return false;
    auto owner = GetSceneObject();
    if (!owner) return false;
    for (const auto& ps : owner->GetComponentsInChildren<ParticleSystem>(true))
        if (alive(*ps)) return true;
    return false;
}

void ParticleSystem::Update() {
    const float dt = main_->useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Simulate(dt);
}

void ParticleSystem::Simulate(float seconds) {
    if (state_ == State::Paused || seconds <= 0) return;
    const double step = static_cast<double>(seconds) * std::max(0.0f, main_->simulationSpeed);
    // Advances even when stopped, so particles left by Stop still age and die; time_ moves only
    // while playing.
    clock_ += step;
    if (state_ == State::Playing) {
        const double before = time_;
        time_ += step;
        if (emission_->enabled) {
            // Emission runs over the part of the step after the delay and, without looping, before the end.
            const double start = std::max(before, static_cast<double>(main_->startDelay));
            const double end =
                main_->loop ? time_ : std::min(time_, static_cast<double>(main_->startDelay + main_->duration));
            // With delay 1 and rate 10, a step from 0.75 to 1.25 adds 2.5: two births now, 0.5
            // carried over.
            if (end > start) emitDebt_ += (end - start) * std::max(0.0f, emission_->rateOverTime);
        }
        while (emitDebt_ >= 1.0) {
            emitDebt_ -= 1.0;
            // Debt is spent even at the cap, so surplus births are dropped, not saved up. Births
            // are appended in clock order, which lets expiry look only at the front.
            if (static_cast<std::int32_t>(births_.size()) < main_->maxParticles) births_.push_back(clock_);
        }
    }
    while (!births_.empty() && clock_ - births_.front() >= main_->startLifetime) births_.pop_front();
    // Also stops a looping system whose emission is disabled, once its last particle dies. The
    // delay test keeps a waiting system playing.
    if (state_ == State::Playing && !IsEmitting() && time_ >= main_->startDelay && births_.empty()) {
        state_ = State::Stopped;
        emitDebt_ = 0;
    }
}

}  // namespace vornel

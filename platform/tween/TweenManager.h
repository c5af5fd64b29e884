#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace vornel {
class Engine;
}

namespace vornel::tween {

class Tween;

// Runs every tween of the process, in the order they were made. The first use while an engine exists hooks
// the manager into that engine's frames (Engine::AddFrameHook: after Update, before LateUpdate), where it
// ticks once per frame with the frame's scaled and unscaled deltas; when that engine is destroyed it drops
// every tween silently. Without an engine, Tick runs the tweens by hand. Killed tweens leave the list at the
// end of the next tick; steps added to a sequence leave it at once and follow their sequence.
class TweenManager {
public:
    static TweenManager& Instance();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // One frame of every tween: scaled delta for most, unscaled for those that ignore the time scale. A call
    // from inside a tick does nothing.
    void Tick(float dt, float unscaledDt);

    // Kills the active tweens bound to target (WithTarget; transform tweens to their transform), completing them
    // first with complete. Returns how many.
    int KillTweensOf(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    // Pauses or resumes the active tweens bound to target; returns how many.
    int PauseTweensOf(const Object* target);
    int PlayTweensOf(const Object* target);
    // Active tweens bound to target.
    int CountTweensOf(const Object* target) const;
    // Active tweens the manager runs (steps of sequences not counted).
    std::size_t ActiveCount() const;
    // Drops every tween without callbacks; they read as inactive afterwards.
    void Clear();

private:
    friend class Tween;
    TweenManager() = default;

    void Add(const std::shared_ptr<Tween>& tween);
    void EnsureHooked();
    void EngineEnded();
    void Compact();
    std::vector<std::shared_ptr<Tween>> TweensOf(const Object* target) const;

    std::vector<std::shared_ptr<Tween>> tweens_;
    Engine* engine_ = nullptr;
    bool ticking_ = false;
};

}  // namespace vornel::tween

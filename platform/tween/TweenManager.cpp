/*
 * Holds the tweens and moves them once per engine frame. Instance hooks Tick into the current
 * engine when there is one; Add appends to tweens_, Tick advances the entries and notes whether
 * some are dead or nested, and Compact then removes those. Callbacks run from inside these walks
 * and may add or kill tweens, so the list is not shrunk during a tick, and the kill methods work
 * on copies.
 */
#include "platform/tween/TweenManager.h"

#include <exception>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/tween/Tween.h"

namespace vornel::tween {
namespace {

// skipFrame_ of tweens made outside a frame, and the frame number of ticks without an engine.
constexpr std::int32_t kNoFrame = -1;
// Differs from kNoFrame, so that a tick without an engine does not skip tweens made outside a
// frame.
constexpr std::int32_t kNoEngineFrame = -2;

}  // namespace

TweenManager& TweenManager::Instance() {
    static TweenManager* manager = new TweenManager;  // outlives statics that may hold tweens
    // Repeated on each access because a tween may be made before an engine exists, and EngineEnded
    // resets engine_ so that a later engine can be hooked.
    manager->EnsureHooked();
    return *manager;
}

void TweenManager::EnsureHooked() {
    if (engine_) return;
    Engine* engine = Engine::Current();
    if (!engine || engine->IsShutDown()) return;
    engine_ = engine;
    engine->AddFrameHook([this](float dt, float unscaledDt) { Tick(dt, unscaledDt); }, [this] { EngineEnded(); });
}

void TweenManager::EngineEnded() {
    Clear();
    engine_ = nullptr;
}

void TweenManager::Add(const std::shared_ptr<Tween>& tween) {
    Engine* engine = Engine::Current();
    tween->skipFrame_ = engine && engine->IsInFrame() ? engine->Clock().frameCount : kNoFrame;
    tweens_.push_back(tween);
}

void TweenManager::Tick(float dt, float unscaledDt) {
    // A callback that drives another tick gets no nested walk, so a tween is not advanced twice.
    if (ticking_) return;
    ticking_ = true;
    Engine* engine = Engine::Current();
    const std::int32_t frame = engine ? engine->Clock().frameCount : kNoEngineFrame;
    bool dead = false;
    // Tweens made during the tick sit beyond `count`; they first move in the next tick.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The tween pointer stays valid when a callback adds tweens and the vector reallocates,
        // since entries are not removed until the walk ends.
        Tween* t = tweens_[i].get();
        // A nested tween counts as dead here just to trigger Compact, which drops it from the list
        // without releasing its bindings.
        if (!t->active_ || t->owner_) {
            dead = true;
            continue;
        }
        if (t->skipFrame_ == frame) continue;
        try {
            t->Advance(dt, unscaledDt);
        } catch (const std::exception& e) {
            EngineLog::LogException(e);
            t->Die(false);
        } catch (...) {
            EngineLog::LogException("a tween failed with an unknown error");
            t->Die(false);
        }
        dead = dead || !t->active_;
    }
    ticking_ = false;
    if (dead) Compact();
}

void TweenManager::Compact() {
    std::vector<std::shared_ptr<Tween>> gone;
    std::size_t out = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        if (t->owner_) continue;  // its sequence holds it now
        if (!t->active_) {
            gone.push_back(std::move(tweens_[i]));
            continue;
        }
        if (out != i) tweens_[out] = std::move(tweens_[i]);
        ++out;
    }
    tweens_.resize(out);
    // Released after the list is whole again: dropping callbacks may run destructors that make tweens.
    for (const auto& t : gone) t->ReleaseBindings();
}

std::vector<std::shared_ptr<Tween>> TweenManager::TweensOf(const Object* target) const {
    std::vector<std::shared_ptr<Tween>> found;
    if (!target) return found;
    for (const auto& t : tweens_)
        if (t->active_ && !t->owner_ && t->IsTargeting(target)) found.push_back(t);
    return found;
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    int n = 0;
    for (const auto& t : TweensOf(target)) {
        // A kill callback earlier in this loop may have killed this one too; it is then not
        // counted.
        if (!t->active_) continue;
        t->Kill(complete);
        ++n;
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    std::vector<std::shared_ptr<Tween>> all;
    for (const auto& t : tweens_)
        if (t->active_ && !t->owner_) all.push_back(t);
    int n = 0;
    for (const auto& t : all) {
        if (!t->active_) continue;
        t->Kill(complete);
        ++n;
    }
    return n;
}

int TweenManager::PauseTweensOf(const Object* target) {
    int n = 0;
    for (const auto& t : TweensOf(target)) {
        t->Pause();
        ++n;
    }
    return n;
}

int TweenManager::PlayTweensOf(const Object* target) {
    int n = 0;
    for (const auto& t : TweensOf(target)) {
        t->Play();
        ++n;
    }
    return n;
}

int TweenManager::CountTweensOf(const Object* target) const {
    int n = 0;
    if (!target) return 0;
    // TargetGone is checked as well, since a tween whose target died keeps active_ set until it is
    // next advanced or used.
    for (const auto& t : tweens_) n += t->active_ && !t->owner_ && t->IsTargeting(target) && !t->TargetGone();
    return n;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    for (const auto& t : tweens_) n += t->active_ && !t->owner_ && !t->TargetGone();
    return n;
}

void TweenManager::Clear() {
    if (ticking_) {
        // The walk holds indices into the list: the tick's compaction drops them.
        for (const auto& t : tweens_) t->Die(false);
        return;
    }
    // The list is emptied first, so tweens made by destructors during the release join the new
    // list and do not disturb these walks.
    auto all = std::move(tweens_);
    tweens_.clear();
    for (const auto& t : all) t->Die(false);
    for (const auto& t : all) t->ReleaseBindings();
}

}  // namespace vornel::tween

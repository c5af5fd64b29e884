/*
 * Keeps the playing and queued animations of a skeleton, track by track. SetAnimation and
 * AddAnimation obtain a slot from At and an entry from Make; Update then advances the current
 * entries and promotes queued ones. Callers share the returned entries with the track, so changing
 * an entry's timeScale affects the next Update.
 */
#include "platform/engine/animation/SkeletalAnimationState.h"

#include <cmath>

#include "platform/core/Type.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/animation/Skeleton.h"
#include "platform/engine/animation/SkeletonData.h"

namespace vornel {

const TypeInfo* Skeleton::Type() const { return TypeRegistry::Instance().Find<Skeleton>(); }
const TypeInfo* SkeletonTrackEntry::Type() const { return TypeRegistry::Instance().Find<SkeletonTrackEntry>(); }

std::int32_t SkeletonTrackEntry::CompletedLoops() const {
    // Avoids dividing by zero: an animation without length counts as completed once time has
    // passed. Otherwise 5 seconds into a 2 second animation gives 2.
    if (duration <= 0) return time > 0 ? 1 : 0;
    return static_cast<std::int32_t>(std::floor(time / duration));
}

const TypeInfo* SkeletalAnimationState::Type() const { return TypeRegistry::Instance().Find<SkeletalAnimationState>(); }

SkeletalAnimationState::Track* SkeletalAnimationState::At(std::int32_t track) {
    if (track < 0 || track > 1000) {
        EngineLog::LogError("skeleton animation: track " + std::to_string(track) + " is out of range (0..1000)");
        return nullptr;
    }
    // Tracks are created on demand: asking for track 5 first makes slots 0 to 5. Empty slots are
    // skipped by Update.
    if (static_cast<std::size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<std::size_t>(track) + 1);
    return &tracks_[static_cast<std::size_t>(track)];
}

std::shared_ptr<SkeletonTrackEntry> SkeletalAnimationState::Make(std::int32_t track, const std::string& name,
                                                                 bool loop) {
    const float duration = data_ ? data_->Duration(name) : -1.0f;
    // A negative duration means the name is unknown or there is no data; 0 is a valid length.
    if (duration < 0) {
        EngineLog::LogError("skeleton animation: no animation \"" + name + "\"" +
                            (data_ ? " in \"" + data_->name + "\"" : " (no skeleton data)"));
        return nullptr;
    }
    auto e = std::make_shared<SkeletonTrackEntry>();
    e->trackIndex = track;
    e->animationName = name;
    e->loop = loop;
    e->duration = duration;
    return e;
}

std::shared_ptr<SkeletonTrackEntry> SkeletalAnimationState::SetAnimation(std::int32_t track, const std::string& name,
                                                                         bool loop) {
    Track* t = At(track);
    if (!t) return nullptr;
    auto e = Make(track, name, loop);
    // On failure the track keeps its current entry and its queue.
    if (!e) return nullptr;
    t->current = e;
    t->queue.clear();
    return e;
}

std::shared_ptr<SkeletonTrackEntry> SkeletalAnimationState::AddAnimation(std::int32_t track, const std::string& name,
                                                                         bool loop, float delay) {
    Track* t = At(track);
    if (!t) return nullptr;
    auto e = Make(track, name, loop);
    if (!e) return nullptr;
    e->delay = delay;
    // An idle track starts the entry at once. Its delay then has no effect in Update, which reads
    // it only from queued entries.
    if (!t->current && t->queue.empty())
        t->current = e;
    else
        t->queue.push_back(e);
    return e;
}

std::shared_ptr<SkeletonTrackEntry> SkeletalAnimationState::GetCurrent(std::int32_t track) const {
    // Checks the range itself instead of using At, so a query neither logs an error nor creates
    // tracks.
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(track)].current;
}

void SkeletalAnimationState::ClearTrack(std::int32_t track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
    tracks_[static_cast<std::size_t>(track)] = Track{};
}

void SkeletalAnimationState::ClearTracks() { tracks_.clear(); }

void SkeletalAnimationState::Update(float delta) {
    if (delta <= 0) return;
    for (auto& t : tracks_) {
        if (!t.current) continue;
        float step = delta * timeScale * t.current->timeScale;
        t.current->time += step;
        // Queued entries start once their delay into the current one passed (or it completed).
        while (!t.queue.empty()) {
            const auto& next = t.queue.front();
            // A positive delay counts from the start of the current entry, not its end; with delay
            // 3 after a 1 second animation the switch comes at 3. Otherwise one run is enough,
            // even if the current entry loops.
            const float due = next->delay > 0 ? next->delay : t.current->duration;
            if (t.current->time < due) break;
            const float over = t.current->time - due;
            // `next` refers to the queue's front, so it must be copied before pop_front destroys
            // it.
            t.current = next;
            t.queue.pop_front();
            // The overshoot carries over, and the loop can pass several entries in one step. With
            // no delays, durations 1 and 0.5 and time scales of 1, a time of 1.75 leaves 0.75 for
            // the second entry and starts the third at 0.25.
            t.current->time = over * t.current->timeScale;
        }
    }
}

}  // namespace vornel

/*
 * Steps a timeline's clips against one clock, time_, and tells their behaviours when they start,
 * run and end. BuildGraph flattens the unmuted tracks into runs_, Apply compares that list with
 * time_ and fires the hooks, and DestroyGraph empties it. Hooks may call back into the director,
 * so teardown empties the list before its hooks run, and Apply checks its index again after hooks.
 */
#include "platform/engine/animation/TimelineDirector.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Type.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/TimelineClipAsset.h"
#include "platform/engine/animation/TimelineClipBehaviour.h"

namespace vornel {
namespace {

// Runs a behaviour hook; an exception is logged and the director goes on.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        EngineLog::LogException(e);
    }
}

}  // namespace

TimelineDirector::~TimelineDirector() = default;

const TypeInfo* TimelineDirector::Type() const { return TypeRegistry::Instance().Find<TimelineDirector>(); }

// Only the first enable sets the time and autoplays; a later one leaves the director paused where
// OnDisable stopped it, until Play is called.
void TimelineDirector::OnEnable() {
    if (!awoken_) {
        awoken_ = true;
        time_ = initialTime;
        if (playOnAwake && asset_) Play();
    }
}

void TimelineDirector::OnDisable() {
    if (state_ == DirectorState::Playing) Pause();
}

void TimelineDirector::OnDestroy() { DestroyGraph(); }

void TimelineDirector::SetPlayableAsset(const std::shared_ptr<Timeline>& asset) {
    if (asset == asset_) return;
    // Torn down while asset_ still names the old timeline, so teardown hooks see the asset they
    // were made from. The new one waits for Play.
    if (graph_) Stop();
    asset_ = asset;
}

void TimelineDirector::BuildGraph() {
    runs_.clear();
    graph_ = true;
    if (!asset_) return;
    for (const auto& track : asset_->tracks) {
        if (track->muted) continue;
        for (const auto& clip : track->clips) {
            // A clip with no asset, or whose CreatePlayable threw, keeps its entry with a null
            // behaviour and gets no hooks.
            ClipRun run{clip, nullptr, false};
            if (clip->asset) Guarded([&] { run.behaviour = clip->asset->CreatePlayable(*this); });
            runs_.push_back(std::move(run));
        }
    }
    for (auto& run : runs_)
        if (run.behaviour) Guarded([&] { run.behaviour->OnPlayableCreate(*this); });
}

void TimelineDirector::DestroyGraph() {
    if (!graph_) return;
    // With the list moved out and graph_ cleared first, a hook that calls Stop finds no graph and
    // returns instead of tearing down twice.
    auto runs = std::move(runs_);
    runs_.clear();
    graph_ = false;
    for (auto& run : runs)
        if (run.behaviour && run.playing) Guarded([&] { run.behaviour->OnClipPause(*this); });
    for (auto& run : runs)
        if (run.behaviour) Guarded([&] { run.behaviour->OnPlayableDestroy(*this); });
}

bool TimelineDirector::Inside(const TimelineClip& clip) const {
    // The end is exclusive: with clips from 1 to 3 and 3 to 5, time 3 belongs to the second alone.
    if (time_ >= clip.start && time_ < clip.End()) return true;
    // Held at the end, a clip that ends there stays on its last frame.
    const double duration = Duration();
    return endMode == TimelineEndMode::Hold && time_ >= duration && clip.End() >= duration && clip.start <= time_ &&
           clip.duration > 0;
}

void TimelineDirector::Apply() {
    const bool playing = state_ == DirectorState::Playing;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        ClipRun& run = runs_[i];
        // A director that is not playing counts as outside its clips, which is how Pause closes
        // the open ones.
        const bool inside = playing && Inside(*run.clip);
        if (inside && !run.playing) {
            run.playing = true;
            if (run.behaviour) Guarded([&] { run.behaviour->OnClipPlay(*this); });
        } else if (!inside && run.playing) {
            run.playing = false;
            if (run.behaviour) Guarded([&] { run.behaviour->OnClipPause(*this); });
        }
        if (i >= runs_.size()) return;  // a hook stopped the director
        // A clip entered just above gets its first frame in the same call: at time 2.5, a clip
        // starting at 2 receives 0.5.
        if (runs_[i].playing && runs_[i].behaviour)
            Guarded([&] { runs_[i].behaviour->OnClipFrame(*this, time_ - runs_[i].clip->start); });
        if (i >= runs_.size()) return;
    }
}

void TimelineDirector::Play() {
    if (!asset_) {
        EngineLog::LogWarning("TimelineDirector of \"" + Name() + "\": no playable asset to play");
        return;
    }
    if (!graph_) BuildGraph();
    state_ = DirectorState::Playing;
    Apply();
}

void TimelineDirector::Pause() {
    if (state_ != DirectorState::Playing) return;
    state_ = DirectorState::Paused;
    Apply();
}

void TimelineDirector::Stop() {
    state_ = DirectorState::Paused;
    DestroyGraph();
    // Reset last, so the teardown hooks still read the time at which the director stopped.
    time_ = initialTime;
}

void TimelineDirector::Evaluate() {
    if (graph_) Apply();
}

void TimelineDirector::SetTime(double time) { time_ = std::clamp(time, 0.0, std::max(0.0, Duration())); }

void TimelineDirector::Update() {
    if (state_ != DirectorState::Playing || timeMode == DirectorTimeMode::Manual) return;
    const double dt = timeMode == DirectorTimeMode::Unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    time_ += dt;
    const double duration = Duration();
    if (time_ >= duration) {
        switch (endMode) {
            case TimelineEndMode::Hold:
                time_ = duration;
                break;
            case TimelineEndMode::Loop:
                if (duration > 0) {
                    // Clips of the ending pass stop before the next pass begins.
                    const double wrapped = std::fmod(time_, duration);
                    // With duration 4 and time 4.5, Apply runs at 5 to close clips that have ended
                    // by then, and the final Apply runs at 0.5.
                    time_ = duration + 1;
                    Apply();
                    time_ = wrapped;
                } else {
                    time_ = 0;
                }
                break;
            case TimelineEndMode::Stop:
                Stop();
                return;
        }
    }
    Apply();
}

std::shared_ptr<Object> TimelineDirector::GetGenericBinding(const std::shared_ptr<Object>& key) const {
    auto it = bindings_.find(key.get());
    if (it == bindings_.end() || IsNull(it->second.second)) return nullptr;
    return it->second.second;
}

void TimelineDirector::SetGenericBinding(const std::shared_ptr<Object>& key, const std::shared_ptr<Object>& value) {
    if (!key) return;
    // The entry also holds the key itself, so its address cannot be reused by another object while
    // the binding exists.
    bindings_[key.get()] = {key, value};
}

void TimelineDirector::ClearGenericBinding(const std::shared_ptr<Object>& key) { bindings_.erase(key.get()); }

}  // namespace vornel

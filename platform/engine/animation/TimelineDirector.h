#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/animation/Timeline.h"

namespace vornel {

class TimelineClipBehaviour;

enum class DirectorState : std::int32_t { Paused = 0, Playing = 1 };
enum class TimelineEndMode : std::int32_t { Hold = 0, Loop = 1, Stop = 2 };
enum class DirectorTimeMode : std::int32_t { Scaled = 1, Unscaled = 2, Manual = 3 };

// Plays a timeline. Play builds the graph (each clip asset makes its behaviour: OnPlayableCreate) and starts
// time; while playing, time advances in Update (Scaled: scaled frame time; Unscaled: unscaled; Manual: only by
// SetTime and Evaluate) and every clip hears OnClipPlay when time enters it, OnClipFrame while inside and
// OnClipPause when time leaves it or the director pauses. At the end the director holds the last frame
// (Hold), starts over (Loop) or stops (Stop). Stop pauses the playing clips, destroys the graph
// (OnPlayableDestroy) and puts time back to initialTime. Bindings map each output's key (its track) to the object
// it drives.
class TimelineDirector final : public Component {
public:
    ~TimelineDirector() override;
    const TypeInfo* Type() const override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    const std::shared_ptr<Timeline>& GetPlayableAsset() const { return asset_; }
    // Stops the director when it changes.
    void SetPlayableAsset(const std::shared_ptr<Timeline>& asset);

    void Play();
    void Pause();
    void Resume() { Play(); }
    void Stop();
    // Applies the current time: clips enter or leave and the playing ones process a frame.
    void Evaluate();

    DirectorState State() const { return state_; }
    double GetTime() const { return time_; }
    // Moves time (clamped to 0..duration); the clips follow at the next Evaluate or Update.
    void SetTime(double time);
    double Duration() const { return asset_ ? asset_->Duration() : 0; }
    bool HasGraph() const { return graph_; }

    std::shared_ptr<Object> GetGenericBinding(const std::shared_ptr<Object>& key) const;
    void SetGenericBinding(const std::shared_ptr<Object>& key, const std::shared_ptr<Object>& value);
    void ClearGenericBinding(const std::shared_ptr<Object>& key);

    TimelineEndMode endMode = TimelineEndMode::Hold;
    DirectorTimeMode timeMode = DirectorTimeMode::Scaled;
    bool playOnAwake = true;
    double initialTime = 0;

private:
    struct ClipRun {
        std::shared_ptr<TimelineClip> clip;
        std::shared_ptr<TimelineClipBehaviour> behaviour;
        bool playing = false;
    };
    void BuildGraph();
    void DestroyGraph();
    void Apply();
    bool Inside(const TimelineClip& clip) const;

    std::shared_ptr<Timeline> asset_;
    DirectorState state_ = DirectorState::Paused;
    double time_ = 0;
    bool graph_ = false;
    bool awoken_ = false;
    std::vector<ClipRun> runs_;
    std::map<const Object*, std::pair<std::shared_ptr<Object>, std::shared_ptr<Object>>> bindings_;
};

}  // namespace vornel

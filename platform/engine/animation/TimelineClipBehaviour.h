#pragma once

#include "platform/core/Object.h"

namespace vornel {

class PlayableDirector;

// What a timeline clip does while its director plays: made by the clip's asset when the director builds its
// graph (at Play), told when its clip starts and stops playing, every frame while it plays, and when the graph is
// destroyed (at Stop, or when the director is destroyed).
class TimelineClipBehaviour : public Object {
public:
    const TypeInfo* Type() const override;

    virtual void OnPlayableCreate(PlayableDirector& /*director*/) {}
    virtual void OnClipPlay(PlayableDirector& /*director*/) {}
    virtual void OnClipPause(PlayableDirector& /*director*/) {}
    // `clipTime` is the time into the clip.
    virtual void OnClipFrame(PlayableDirector& /*director*/, double /*clipTime*/) {}
    virtual void OnPlayableDestroy(PlayableDirector& /*director*/) {}
};

}  // namespace vornel

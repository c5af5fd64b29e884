#pragma once

#include "platform/core/Object.h"

namespace vornel {

class TimelineDirector;

// What a timeline clip does while its director plays: made by the clip's asset when the director builds its
// graph (at Play), told when its clip starts and stops playing, every frame while it plays, and when the graph is
// destroyed (at Stop, or when the director is destroyed).
class TimelineClipBehaviour : public Object {
public:
    const TypeInfo* Type() const override;

    virtual void OnPlayableCreate(TimelineDirector& /*director*/) {}
    virtual void OnClipPlay(TimelineDirector& /*director*/) {}
    virtual void OnClipPause(TimelineDirector& /*director*/) {}
    // `clipTime` is the time into the clip.
    virtual void OnClipFrame(TimelineDirector& /*director*/, double /*clipTime*/) {}
    virtual void OnPlayableDestroy(TimelineDirector& /*director*/) {}
};

}  // namespace vornel

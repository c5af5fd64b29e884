#pragma once

#include <memory>

#include "platform/core/Object.h"

namespace vornel {

class TimelineClipBehaviour;
class TimelineDirector;

// The asset of a timeline clip (a reflected class derived from this one, named in the timeline's description).
// CreatePlayable makes the clip's behaviour for a director; null for a clip that does nothing.
class TimelineClipAsset : public Object {
public:
    const TypeInfo* Type() const override;

    virtual std::shared_ptr<TimelineClipBehaviour> CreatePlayable(TimelineDirector& director);
};

}  // namespace vornel

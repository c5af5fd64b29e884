#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace vornel {

// One output of a playable asset: its stream name and the key a director binds an object to for it (the track).
struct TimelineOutput {
    using IsValueType = void;

    std::string streamName;
    std::shared_ptr<Object> key;
    std::string kind;
};

}  // namespace vornel

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace vornel {

// A call a clip makes at a time of its playback: the animator calls the method `method` of the components
// on its object, with the parameter the method takes (a string, a float, an int, an object or the event itself),
// or with none.
class AnimationEvent final : public Object {
public:
    const TypeInfo* Type() const override;

    float time = 0;
    std::string method;
    std::string stringArgument;
    float floatArgument = 0;
    std::int32_t intArgument = 0;
    std::shared_ptr<Object> objectArgument;
};

}  // namespace vornel

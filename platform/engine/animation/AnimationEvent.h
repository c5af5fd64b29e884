#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace vornel {

// A call a clip makes at a time of its playback: the animator calls the method `functionName` of the components
// on its object, with the parameter the method takes (a string, a float, an int, an object or the event itself),
// or with none.
class AnimationEvent final : public Object {
public:
    const TypeInfo* Type() const override;

    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    std::int32_t intParameter = 0;
    std::shared_ptr<Object> objectReferenceParameter;
};

}  // namespace vornel

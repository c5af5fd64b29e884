#pragma once

#include "platform/behavior/SharedValue.h"

namespace vornel::bt {

// A tree variable holding a float.
class SharedFloat final : public SharedValue<SharedFloat, float> {
public:
    static constexpr const char* kKind = "SharedFloat";
    using SharedValue::SharedValue;
};

}  // namespace vornel::bt

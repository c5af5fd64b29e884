#pragma once

#include "platform/behavior/SharedValue.h"

namespace vornel::bt {

// A tree variable holding a bool.
class SharedBool final : public SharedValue<SharedBool, bool> {
public:
    static constexpr const char* kKind = "SharedBool";
    using SharedValue::SharedValue;
};

}  // namespace vornel::bt

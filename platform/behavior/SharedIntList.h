#pragma once

#include <cstdint>
#include <vector>

#include "platform/behavior/SharedValue.h"

namespace vornel::bt {

// A tree variable holding a list of 32-bit integers.
class SharedIntList final : public SharedValue<SharedIntList, std::vector<std::int32_t>> {
public:
    static constexpr const char* kKind = "SharedIntList";
    using SharedValue::SharedValue;
};

}  // namespace vornel::bt

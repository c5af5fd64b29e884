#pragma once

#include <cstdint>

#include "platform/behavior/SharedValue.h"

namespace vornel::bt {

// A tree variable holding a 32-bit integer.
class SharedInt final : public SharedValue<SharedInt, std::int32_t> {
public:
    static constexpr const char* kKind = "SharedInt";
    using SharedValue::SharedValue;
};

}  // namespace vornel::bt

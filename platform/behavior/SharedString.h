#pragma once

#include <string>

#include "platform/behavior/SharedValue.h"

namespace vornel::bt {

// A tree variable holding a text.
class SharedString final : public SharedValue<SharedString, std::string> {
public:
    static constexpr const char* kKind = "SharedString";
    using SharedValue::SharedValue;
};

}  // namespace vornel::bt

#pragma once

#include <string>
#include <vector>

#include "platform/behavior/SharedValue.h"

namespace vornel::bt {

// A tree variable holding a list of texts.
class SharedStringList final : public SharedValue<SharedStringList, std::vector<std::string>> {
public:
    static constexpr const char* kKind = "SharedStringList";
    using SharedValue::SharedValue;
};

}  // namespace vornel::bt

#pragma once

#include <memory>

#include "platform/behavior/SharedValue.h"
#include "src/combat/PropertyData.h"

namespace vornel::game {

// A tree variable holding combat attributes.
class SharedPropertyData final : public bt::SharedValue<SharedPropertyData, std::shared_ptr<PropertyData>> {
public:
    static constexpr const char* kKind = "SharedPropertyData";
    using SharedValue::SharedValue;
};

}  // namespace vornel::game

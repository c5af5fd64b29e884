#pragma once

#include <memory>

#include "platform/behavior/SharedValue.h"
#include "src/combat/BehaviorData.h"

namespace vornel::game {

// A tree variable holding a behaviour data record.
class SharedBehaviorData final : public bt::SharedValue<SharedBehaviorData, std::shared_ptr<BehaviorData>> {
public:
    static constexpr const char* kKind = "SharedBehaviorData";
    using SharedValue::SharedValue;
};

}  // namespace vornel::game

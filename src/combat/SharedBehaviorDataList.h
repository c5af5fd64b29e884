#pragma once

#include <memory>
#include <vector>

#include "platform/behavior/SharedValue.h"
#include "src/combat/BehaviorData.h"

namespace vornel::game {

// A tree variable holding a list of behaviour data records.
class SharedBehaviorDataList final
    : public bt::SharedValue<SharedBehaviorDataList, std::vector<std::shared_ptr<BehaviorData>>> {
public:
    static constexpr const char* kKind = "SharedBehaviorDataList";
    using SharedValue::SharedValue;
};

}  // namespace vornel::game

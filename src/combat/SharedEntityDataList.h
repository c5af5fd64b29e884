#pragma once

#include <memory>
#include <vector>

#include "platform/behavior/SharedValue.h"
#include "src/entity/EntityData.h"

namespace vornel::game {

// A tree variable holding a list of entity-show records.
class SharedEntityDataList final
    : public bt::SharedValue<SharedEntityDataList, std::vector<std::shared_ptr<EntityData>>> {
public:
    static constexpr const char* kKind = "SharedEntityDataList";
    using SharedValue::SharedValue;
};

}  // namespace vornel::game

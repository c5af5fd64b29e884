#pragma once

#include <memory>

#include "platform/behavior/SharedValue.h"
#include "src/entity/EntityData.h"

namespace vornel::game {

// A tree variable holding an entity-show record.
class SharedEntityData final : public bt::SharedValue<SharedEntityData, std::shared_ptr<EntityData>> {
public:
    static constexpr const char* kKind = "SharedEntityData";
    using SharedValue::SharedValue;
};

}  // namespace vornel::game

#pragma once

#include <memory>

#include "platform/behavior/SharedValue.h"
#include "src/combat/EffectData.h"

namespace vornel::game {

// A tree variable holding an effect record.
class SharedEffectData final : public bt::SharedValue<SharedEffectData, std::shared_ptr<EffectData>> {
public:
    static constexpr const char* kKind = "SharedEffectData";
    using SharedValue::SharedValue;
};

}  // namespace vornel::game

#pragma once

#include "platform/behavior/SharedValue.h"
#include "platform/core/Vector3.h"

namespace vornel::bt {

// A tree variable holding a 3-vector. Assets write it as [x, y, z] or {"x": .., "y": .., "z": ..}.
class SharedVector3 final : public SharedValue<SharedVector3, Vector3> {
public:
    static constexpr const char* kKind = "SharedVector3";
    using SharedValue::SharedValue;

    void SetFromLiteral(const Any& literal) override;
};

}  // namespace vornel::bt

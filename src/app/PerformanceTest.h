#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace vornel::game {

// Rates the device when it starts: low quality on weak hardware, high otherwise.
class PerformanceTest : public Component {
public:
    const TypeInfo* Type() const override;

    std::int32_t minGraphicMemorySize = 1024;
    std::int32_t minSystemMemorySize = 3000;
    std::int32_t minProcessorFrequency = 1800;

    bool IsLowEnd() const;

protected:
    void Start() override;
};

}  // namespace vornel::game

#pragma once

#include "platform/core/Object.h"

namespace vornel {

// How many particles a system emits (ParticleSystem::emission).
class ParticleSystemEmissionModule final : public Object {
public:
    const TypeInfo* Type() const override;

    bool enabled = true;
    float rateOverTime = 10;
};

}  // namespace vornel

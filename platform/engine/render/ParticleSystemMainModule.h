#pragma once

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Object.h"

namespace vornel {

// The main settings of a particle system (ParticleSystem::main): the system reads them as it runs.
class ParticleSystemMainModule final : public Object {
public:
    const TypeInfo* Type() const override;

    float duration = 5;
    bool loop = true;
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white;
    float simulationSpeed = 1;
    bool playOnAwake = true;
    std::int32_t maxParticles = 1000;
    bool useUnscaledTime = false;
};

}  // namespace vornel

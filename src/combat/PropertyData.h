#pragma once

#include <memory>

#include "platform/behavior/SharedFloat.h"
#include "platform/core/Object.h"

namespace vornel::game {

// Combat attributes of an entity. The scripts give them meaning; the runtime only carries them. `AD` is a
// float tree variable of its own, the rest plain floats.
class PropertyData : public Object {
public:
    const TypeInfo* Type() const override;

    std::shared_ptr<bt::SharedFloat> AD = std::make_shared<bt::SharedFloat>(0.0f);
    float AP = 0;
    float PDF = 0;
    float MDF = 0;
    float HP = 0;
    float MP = 0;
    float CritRate = 0;
    float LCritRate = 0;
    float TrueDamage = 0;
    float DodgeRate = 0;
    float HitRate = 0;
    float CDamage = 0;
};

}  // namespace vornel::game

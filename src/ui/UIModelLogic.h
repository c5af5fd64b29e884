#pragma once

#include "platform/framework/entity/Entity.h"
#include "platform/framework/entity/EntityLogic.h"

namespace vornel::game {

// The logic of an entity a form shows into a UI graph element while no other entity helper is installed
// (UIEntityHooks): the entity manager's base hooks and nothing else.
class UIModelLogic : public fw::EntityLogic {
public:
    const TypeInfo* Type() const override;
};

}  // namespace vornel::game

#pragma once

// UIFormLogic reads its form through a checked reference, which needs the form class.
#include "platform/framework/ui/UIForm.h"
#include "platform/framework/ui/UIFormLogic.h"

namespace vornel::game {

// The form logic of Lua-driven UI forms. So far it is the UI manager's base logic; the loading screen carries one
// for the effects it shows.
class UILogic : public fw::UIFormLogic {
public:
    const TypeInfo* Type() const override;
};

}  // namespace vornel::game

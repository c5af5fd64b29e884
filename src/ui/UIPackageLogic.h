#pragma once

// UIFormLogic reads its form through a checked reference, which needs the form class.
#include "platform/framework/ui/UIForm.h"
#include "platform/framework/ui/UIFormLogic.h"

namespace vornel::game {

// The logic of a form without behaviour of its own: every hook is the UI manager's base hook. The form's
// UIAssets keeps its package registered for as long as the form object lives.
class UIPackageLogic : public fw::UIFormLogic {
public:
    const TypeInfo* Type() const override;
};

}  // namespace vornel::game

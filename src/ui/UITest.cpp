/*
 * Selects a controller page on a newly created component, or on a child of it when a path is set.
 */
#include "src/ui/UITest.h"

#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiController.h"

namespace vornel::game {

void UITest::OnCreated(const std::vector<Any>& args) {
    if (args.empty()) return;
    auto component = args.front().As<ui::UiComponent>();
    if (!component) return;
    if (!componentPath.empty()) {
        // The path goes to GetChild in one piece; nothing here splits it into steps as
        // UiKitExtension::FindChild does.
        component = std::dynamic_pointer_cast<ui::UiComponent>(component->GetChild(componentPath));
        if (!component) return;
    }
    if (auto controller = component->GetController(CtlName)) controller->SetSelectedIndex(CtlIndex);
}

}  // namespace vornel::game

/*
 * Describes UIFormLogic for reflection, with a constructor and one writable property: Visible is
 * set through SetVisible, so writing it while the form is not available only logs the warning.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/Transform.h"
#include "platform/framework/ui/UIForm.h"
#include "platform/framework/ui/UIFormLogic.h"

namespace vornel::fw {

void ReflectUIFormLogic() {
    using L = UIFormLogic;
    TypeBuilder<L>("UIFormLogic")
        .Base<Component>()
        .Constructor<>()
        .Property("UIForm", &L::GetUIForm)
        .Property("Name", &L::Name)
        .Property("Available", &L::Available)
        .Property("Visible", &L::Visible, &L::SetVisible)
        .Property("CachedTransform", &L::CachedTransform);
}

}  // namespace vornel::fw

/*
 * Describes UIGroup for reflection, without a constructor. Depth and Pause are writable, and
 * writing a new value refreshes the group at once, so form hooks can run inside the assignment.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/ui/UIForm.h"
#include "platform/framework/ui/UIGroup.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel::fw {

void ReflectUIGroup() {
    using G = UIGroup;
    using Form = std::shared_ptr<UIForm>;
    // HasUIForm and GetUIForm are each added twice, by serial id and by asset name; the casts
    // choose the overload, which the bare member name would leave ambiguous.
    TypeBuilder<G>("UIGroup")
        .Property("Name", &G::Name)
        .Property("Depth", &G::Depth, &G::SetDepth)
        .Property("Pause", &G::Pause, &G::SetPause)
        .Property("UIFormCount", &G::UIFormCount)
        .Property("CurrentUIForm", &G::CurrentUIForm)
        .Method("HasUIForm", static_cast<bool (G::*)(std::int32_t) const>(&G::HasUIForm))
        .Method("HasUIForm", static_cast<bool (G::*)(const std::string&) const>(&G::HasUIForm))
        .Method("GetUIForm", static_cast<Form (G::*)(std::int32_t) const>(&G::GetUIForm))
        .Method("GetUIForm", static_cast<Form (G::*)(const std::string&) const>(&G::GetUIForm))
        .Method("GetUIForms", &G::GetUIForms)
        .Method("GetAllUIForms", &G::GetAllUIForms);
}

}  // namespace vornel::fw

/*
 * Exposes the UI manager to the reflection layer, and through it to Lua, under the names used in
 * C++. Members that can be bound as they are go through TypeBuilder, while AddUIGroup and
 * OpenUIForm use lambdas that fill in the arguments a script leaves out. The calls end in the C++
 * methods, so their checks and exceptions apply to scripts as well.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/framework/ui/UIComponent.h"
#include "platform/framework/ui/UIForm.h"
#include "platform/framework/ui/UIGroup.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel::fw {

void ReflectUIComponent() {
    using U = UIComponent;
    using Name = const std::string&;
    using Form = std::shared_ptr<UIForm>;
    using S = std::string;
    // Kept in a variable because b.Info() is needed after the chain, to add the lambda overloads
    // to the same type.
    auto b = TypeBuilder<U>("UIComponent");
    // Each static_cast picks one overload, since the bare name of an overloaded member function
    // does not say which address is meant. The three counts get a getter only. The pool settings
    // also bind their setters, so assigning a negative value from a script throws.
    b.Base<FrameworkComponent>()
        .Constructor<>()
        .Property("InstanceAutoReleaseInterval", &U::InstanceAutoReleaseInterval, &U::SetInstanceAutoReleaseInterval)
        .Property("InstanceCapacity", &U::InstanceCapacity, &U::SetInstanceCapacity)
        .Property("InstanceExpireTime", &U::InstanceExpireTime, &U::SetInstanceExpireTime)
        .Property("InstanceCount", &U::InstanceCount)
        .Property("UnusedInstanceCount", &U::UnusedInstanceCount)
        .Property("UIGroupCount", &U::UIGroupCount)
        .Method("HasUIGroup", &U::HasUIGroup)
        .Method("GetUIGroup", &U::GetUIGroup)
        .Method("GetAllUIGroups", &U::GetAllUIGroups)
        .Method("CloseUIForm", static_cast<void (U::*)(std::int32_t)>(&U::CloseUIForm))
        .Method("CloseUIForm", static_cast<void (U::*)(std::int32_t, const Any&)>(&U::CloseUIForm))
        .Method("CloseUIForm", static_cast<void (U::*)(const Form&)>(&U::CloseUIForm))
        .Method("CloseUIForm", static_cast<void (U::*)(const Form&, const Any&)>(&U::CloseUIForm))
        .Method("CloseAllLoadedUIForms", static_cast<void (U::*)()>(&U::CloseAllLoadedUIForms))
        .Method("CloseAllLoadedUIForms", static_cast<void (U::*)(const Any&)>(&U::CloseAllLoadedUIForms))
        .Method("CloseAllLoadingUIForms", &U::CloseAllLoadingUIForms)
        .Method("HasUIForm", static_cast<bool (U::*)(std::int32_t) const>(&U::HasUIForm))
        .Method("HasUIForm", static_cast<bool (U::*)(Name) const>(&U::HasUIForm))
        .Method("GetUIForm", static_cast<Form (U::*)(std::int32_t) const>(&U::GetUIForm))
        .Method("GetUIForm", static_cast<Form (U::*)(Name) const>(&U::GetUIForm))
        .Method("GetUIForms", &U::GetUIForms)
        .Method("GetAllLoadedUIForms", &U::GetAllLoadedUIForms)
        .Method("GetAllLoadingUIFormSerialIds", &U::GetAllLoadingUIFormSerialIds)
        .Method("IsLoadingUIForm", static_cast<bool (U::*)(std::int32_t) const>(&U::IsLoadingUIForm))
        .Method("IsLoadingUIForm", static_cast<bool (U::*)(Name) const>(&U::IsLoadingUIForm))
        .Method("IsValidUIForm", &U::IsValidUIForm)
        .Method("RefocusUIForm", static_cast<void (U::*)(const Form&)>(&U::RefocusUIForm))
        .Method("RefocusUIForm", static_cast<void (U::*)(const Form&, const Any&)>(&U::RefocusUIForm));

    TypeInfo& info = b.Info();
    // A default argument is not part of a function's type, so a pointer to AddUIGroup would demand
    // both arguments. This lambda leaves the depth to the C++ default of 0, and the next one
    // passes it on.
    reflection::Method<U, bool, S>(info, "AddUIGroup", [](U& ui, Name group) { return ui.AddUIGroup(group); });
    reflection::Method<U, bool, S, std::int32_t>(
        info, "AddUIGroup", [](U& ui, Name group, std::int32_t depth) { return ui.AddUIGroup(group, depth); });

    // Every combination of the optional priority, pause-covered flag and user data, in this order. From Lua the
    // third argument picks the overload by its type: an integer is the priority, a boolean the flag, anything
    // else the user data.
    reflection::Method<U, std::int32_t, S, S>(
        info, "OpenUIForm", [](U& ui, Name asset, Name group) { return ui.OpenUIForm(asset, group); });
    // The priority only helps to select the overload: UIComponent::OpenUIForm takes it as an
    // unnamed parameter and does not use it.
    reflection::Method<U, std::int32_t, S, S, std::int32_t>(
        info, "OpenUIForm",
        [](U& ui, Name asset, Name group, std::int32_t priority) { return ui.OpenUIForm(asset, group, priority, false, Any()); });
    // For example, OpenUIForm("Shop", "Main", true) ends as OpenUIForm("Shop", "Main", 0, true,
    // Any()), so the hooks receive empty user data.
    reflection::Method<U, std::int32_t, S, S, bool>(
        info, "OpenUIForm",
        [](U& ui, Name asset, Name group, bool pause) { return ui.OpenUIForm(asset, group, 0, pause, Any()); });
    reflection::Method<U, std::int32_t, S, S, Any>(
        info, "OpenUIForm",
        [](U& ui, Name asset, Name group, const Any& userData) { return ui.OpenUIForm(asset, group, userData); });
    reflection::Method<U, std::int32_t, S, S, std::int32_t, bool>(
        info, "OpenUIForm", [](U& ui, Name asset, Name group, std::int32_t priority, bool pause) {
            return ui.OpenUIForm(asset, group, priority, pause, Any());
        });
    // Without a flag among the arguments the pause setting is false: a priority of 5 with user
    // data ends as (asset, group, 5, false, userData).
    reflection::Method<U, std::int32_t, S, S, std::int32_t, Any>(
        info, "OpenUIForm", [](U& ui, Name asset, Name group, std::int32_t priority, const Any& userData) {
            return ui.OpenUIForm(asset, group, priority, false, userData);
        });
    reflection::Method<U, std::int32_t, S, S, bool, Any>(
        info, "OpenUIForm", [](U& ui, Name asset, Name group, bool pause, const Any& userData) {
            return ui.OpenUIForm(asset, group, 0, pause, userData);
        });
    // The full form, where nothing is filled in. The other seven lead to the same C++ method with
    // 0, false or Any() for what is missing.
    reflection::Method<U, std::int32_t, S, S, std::int32_t, bool, Any>(
        info, "OpenUIForm",
        [](U& ui, Name asset, Name group, std::int32_t priority, bool pause, const Any& userData) {
            return ui.OpenUIForm(asset, group, priority, pause, userData);
        });
}

}  // namespace vornel::fw

/*
 * Registers UILogic with the reflection registry, so that a form's script can reach the fields and
 * services of the logic it knows as "self". ReflectUILogic fills one TypeInfo in two steps: the
 * builder chain takes members whose pointer is unambiguous and whose arguments are all required,
 * then explicit entries add the overloaded or defaulted ones, one per argument count. Type() looks
 * the entry up by C++ type, so it relies on the registration having run.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabind/ContainerConvert.h"
#include "platform/luabind/Handler.h"
#include "platform/uikit/UiComponent.h"
#include "src/ui/UIInjection.h"
#include "src/ui/UILogic.h"
#include "src/ui/UILuaData.h"

namespace vornel::game {

const TypeInfo* UILogic::Type() const { return TypeRegistry::Instance().Find<UILogic>(); }

void ReflectUILogic() {
    using L = UILogic;
    using Graph = std::shared_ptr<ui::UiGraph>;
    using Parent = std::shared_ptr<ui::UiComponent>;
    TypeBuilder<L> b("UILogic");
    // The injection table is exposed as JSON text: reading it runs InjectionTable and assigning it
    // runs SetInjectionTable, whereas the fields bind straight to the members.
    b.Base<fw::UIFormLogic>()
        .Constructor<>()
        .Field("MainWindow", &L::MainWindow)
        .Field("UserData", &L::UserData)
        .Field("isCloseOnEsc", &L::isCloseOnEsc)
        .Field("m_CloseBttun", &L::m_CloseBttun)
        // Authored with the form template.
        .Field("IsAutoVariable", &L::IsAutoVariable)
        .Property("m_UIComponentInjections", &L::InjectionTable, &L::SetInjectionTable)
        .Method("CreateTimer", &L::CreateTimer)
        .Method("DeleteTimer", &L::DeleteTimer)
        .Method("BackgroundBlur", &L::BackgroundBlur)
        .Method("CloseBackgroundBlur", &L::CloseBackgroundBlur)
        .Method("UpdateBlur", &L::UpdateBlur)
        .Method("WaitOneFrame", &L::WaitOneFrame)
        .Method("PlayVideo", &L::PlayVideo)
        .Method("PlayWWWVideo", &L::PlayWWWVideo)
        .Method("StopVideo", &L::StopVideo)
        .Method("SetAutoInjectionVariable", &L::SetAutoInjectionVariable)
        .Method("InjectionVariable", &L::InjectionVariable)
        .Method("GetPackageName", &L::GetPackageName)
        .Method("BackUI", &L::BackUI)
        .Method("ChangeUI", &L::ChangeUI)
        .Method("FireEvent", &L::FireEvent)
        .Method("OnEscape", &L::OnEscape);
    TypeInfo& info = b.Info();
    // Default arguments are not part of a member pointer's type, so &L::AttachEntity would demand
    // all five; each lambda names its own list and lets the C++ call fill in the rest. With three,
    // userData is an empty Any and showLoadingModel is false, so no placeholder is shown.
    reflection::Method<L, std::int32_t, Graph, std::string, std::string>(
        info, "AttachEntity", [](L& l, const Graph& g, const std::string& asset, const std::string& group) {
            return l.AttachEntity(g, asset, group);
        });
    reflection::Method<L, std::int32_t, Graph, std::string, std::string, Any>(
        info, "AttachEntity",
        [](L& l, const Graph& g, const std::string& asset, const std::string& group, const Any& data) {
            return l.AttachEntity(g, asset, group, data);
        });
    reflection::Method<L, std::int32_t, Graph, std::string, std::string, Any, bool>(
        info, "AttachEntity",
        [](L& l, const Graph& g, const std::string& asset, const std::string& group, const Any& data, bool model) {
            return l.AttachEntity(g, asset, group, data, model);
        });
    // With the name alone, parent is null and the window goes under the root; clearParent stays
    // false unless the three-argument entry passes it.
    reflection::Method<L, std::shared_ptr<ui::UiObject>, std::string>(
        info, "GetOrCreateWindow", [](L& l, const std::string& name) { return l.GetOrCreateWindow(name); });
    reflection::Method<L, std::shared_ptr<ui::UiObject>, std::string, Parent>(
        info, "GetOrCreateWindow",
        [](L& l, const std::string& name, const Parent& parent) { return l.GetOrCreateWindow(name, parent); });
    reflection::Method<L, std::shared_ptr<ui::UiObject>, std::string, Parent, bool>(
        info, "GetOrCreateWindow", [](L& l, const std::string& name, const Parent& parent, bool clear) {
            return l.GetOrCreateWindow(name, parent, clear);
        });
    // This overload also covers a form that is still loading; the next one closes an open form and
    // hands its data to the close hooks.
    reflection::Method<L, void>(info, "Close", [](L& l) { l.Close(); });
    reflection::Method<L, void, Any>(info, "Close", [](L& l, const Any& data) { l.Close(data); });
}

}  // namespace vornel::game

/*
 * Registers UiRoot with the reflection system, so its members can be reached by name at run time.
 * Members with one signature go through the builder chain as properties and methods. Names that
 * accept several argument lists, along with MakeFullScreen, are then added to the same TypeInfo
 * through lambdas with fixed signatures.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/uikit/UiRoot.h"
#include "platform/uikit/UiWindow.h"

namespace vornel::ui {

void ReflectUiRoot() {
    using R = UiRoot;
    using Obj = std::shared_ptr<UiObject>;
    auto b = TypeBuilder<R>("UiRoot");
    // A property given one accessor is registered without a setter: designWidth and matchMode can
    // be read, while touchTarget and focus can also be written.
    b.Base<UiComponent>()
        .StaticProperty("inst", &R::Instance)
        .StaticProperty("defaultFont", &R::DefaultFont, &R::SetDefaultFont)
        .Property("contentScaleFactor", &R::ContentScaleFactor)
        .Property("designWidth", &R::DesignWidth)
        .Property("designHeight", &R::DesignHeight)
        .Property("matchMode", &R::MatchMode)
        .Property("touchTarget", &R::TouchTarget, &R::SetTouchTarget)
        .Property("focus", &R::Focus, &R::SetFocus)
        .Property("stage", &R::GetStage)
        .Property("hasModalWindow", &R::HasModalWindow)
        .Method("ApplyContentScaleFactor", &R::ApplyContentScaleFactor)
        .Method("HitTest", &R::HitTest)
        .Method("DraggingObject", &R::DraggingObject)
        .Method("ShowWindow", &R::ShowWindow)
        .Method("HideWindow", &R::HideWindow)
        .Method("ProcessInput", &R::ProcessInput);
    TypeInfo& info = b.Info();
    // SetContentScaleFactor is registered once per argument list under the same name. The
    // arguments inside each lambda select the C++ call, which a bare member pointer to an
    // overloaded name could not do.
    reflection::Method<R, void, std::int32_t, std::int32_t>(
        info, "SetContentScaleFactor", [](R& r, std::int32_t w, std::int32_t h) { r.SetContentScaleFactor(w, h); });
    reflection::Method<R, void, std::int32_t, std::int32_t, ScreenMatchMode>(
        info, "SetContentScaleFactor",
        [](R& r, std::int32_t w, std::int32_t h, ScreenMatchMode m) { r.SetContentScaleFactor(w, h, m); });
    reflection::Method<R, void, float>(info, "SetContentScaleFactor",
                                       [](R& r, float s) { r.SetContentScaleFactor(s); });
    reflection::Method<R, void, Obj>(info, "MakeFullScreen", [](R& r, const Obj& o) { r.MakeFullScreen(o); });
    // The form without a source object is its own entry, because a member pointer or signature
    // carries no C++ default arguments.
    reflection::Method<R, std::shared_ptr<UiComponent>, Any>(info, "DeliverDrop",
                                                             [](R& r, const Any& p) { return r.DeliverDrop(p); });
    reflection::Method<R, std::shared_ptr<UiComponent>, Any, Obj>(
        info, "DeliverDrop", [](R& r, const Any& p, const Obj& from) { return r.DeliverDrop(p, from); });
}

}  // namespace vornel::ui

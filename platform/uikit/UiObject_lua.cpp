/*
 * Describes UiObject to the reflection registry that scripts reach it through. Most members are
 * bound by member pointer in one builder chain; the ones called with differing argument lists, and
 * the listener getters, are added afterwards through lambdas on the same TypeInfo. A property
 * given a single accessor can be read but not assigned.
 */
#include <cstdint>
#include <vector>

#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/ContainerConvert.h"
#include "platform/luabind/Handler.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/DisplayObject.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiEventContext.h"
#include "platform/uikit/UiObject.h"
#include "platform/uikit/UiPackageItem.h"

namespace vornel::ui {

// TweenMove has no Lua member of its own: the game's toolkit helpers give scripts TweenMove(x, y, duration,
// onComplete), which an own member would hide.
void ReflectUiObject() {
    using O = UiObject;
    using Callback = UiEventListener::Callback;
    auto b = TypeBuilder<O>("UiObject");
    // Properties without a setter report state that changes by other means: size, for example, is
    // changed with SetSize, width or height. A member pointer carries no default arguments, so a
    // default value in the C++ declaration does not reach a method bound in this chain.
    b.Constructor<>()
        .Constructor<std::string>()
        .Property("name", &O::Name, &O::SetName)
        .Property("x", &O::X, &O::SetX)
        .Property("y", &O::Y, &O::SetY)
        .Property("xy", &O::XY, &O::SetXY)
        .Property("width", &O::Width, &O::SetWidth)
        .Property("height", &O::Height, &O::SetHeight)
        .Property("size", &O::Size)
        .Property("scaleX", &O::ScaleX, &O::SetScaleX)
        .Property("scaleY", &O::ScaleY, &O::SetScaleY)
        .Property("pivotX", &O::PivotX, &O::SetPivotX)
        .Property("pivotY", &O::PivotY, &O::SetPivotY)
        .Property("pivotAsAnchor", &O::PivotAsAnchor, &O::SetPivotAsAnchor)
        .Property("globalRect", &O::GlobalRect)
        .Property("alpha", &O::Alpha, &O::SetAlpha)
        .Property("visible", &O::Visible, &O::SetVisible)
        .Property("finalVisible", &O::FinalVisible)
        .Property("touchable", &O::Touchable, &O::SetTouchable)
        .Property("sortingOrder", &O::SortingOrder, &O::SetSortingOrder)
        .Property("draggable", &O::Draggable, &O::SetDraggable)
        .Property("dragging", &O::Dragging)
        .Property("dragPayload", &O::DragPayload, &O::SetDragPayload)
        .Property("parent", &O::Parent)
        .Property("home", &O::Home, &O::SetHome)
        .Property("onStage", &O::OnStage)
        .Property("packageItem", &O::PackageItem)
        .Property("resourceURL", &O::ResourceURL)
        .Property("data", &O::Data, &O::SetData)
        .Property("text", &O::Text, &O::SetText)
        .Property("icon", &O::Icon, &O::SetIcon)
        .Property("displayController", &O::DisplayController)
        .Property("isDisposed", &O::IsDisposed)
        .Method("SetPosition", &O::SetPosition)
        .Method("SetSize", &O::SetSize)
        .Method("SetScale", &O::SetScale)
        .Method("LocalToGlobal", &O::LocalToGlobal)
        .Method("GlobalToLocal", &O::GlobalToLocal)
        .Method("LocalToRoot", &O::LocalToRoot)
        .Method("RootToLocal", &O::RootToLocal)
        .Method("MakeFullScreen", &O::MakeFullScreen)
        .Method("Center", &O::Center)
        .Method("RemoveFromParent", &O::RemoveFromParent)
        .Method("StopDrag", &O::StopDrag)
        .Method("ClearClickListeners", &O::ClearClickListeners)
        .Method("HasClickListeners", &O::HasClickListeners)
        .Method("RemoveEventListeners", &O::RemoveEventListeners)
        .Method("TweenFade", &O::TweenFade)
        .Method("TweenScale", &O::TweenScale)
        .Method("Dispose", &O::Dispose);
    // The rest is added straight to the TypeInfo that the builder was filling, so both sets end up
    // on one type.
    TypeInfo& info = b.Info();
    // Two and three arguments are registered apart, because a member pointer can neither choose
    // between overloads by itself nor carry a default argument. With two, the flag is left to what
    // SetPivot does without it.
    reflection::Method<O, void, float, float>(info, "SetPivot", [](O& o, float x, float y) { o.SetPivot(x, y); });
    reflection::Method<O, void, float, float, bool>(info, "SetPivot",
                                                    [](O& o, float x, float y, bool a) { o.SetPivot(x, y, a); });
    // The pages arrive as a std::vector<int>, so a script's list has to convert to whole numbers
    // before the call.
    reflection::Method<O, void, std::string, std::vector<int>>(
        info, "SetDisplayPages",
        [](O& o, const std::string& c, const std::vector<int>& p) { o.SetDisplayPages(c, p); });
    // Without an argument the C++ side settles the id; the form below passes the script's own
    // number on.
    reflection::Method<O, void>(info, "StartDrag", [](O& o) { o.StartDrag(); });
    reflection::Method<O, void, int>(info, "StartDrag", [](O& o, int id) { o.StartDrag(id); });
    // Returns a number of the type that the second form of RemoveClickListener takes, so a script
    // can remove the listener without holding on to the function.
    reflection::Method<O, std::int64_t, Callback>(info, "AddClickListener",
                                                  [](O& o, const Callback& f) { return o.AddClickListener(f); });
    // The two removal forms share a name and are told apart by argument type: a callback here, a
    // number below.
    reflection::Method<O, bool, Callback>(info, "RemoveClickListener",
                                          [](O& o, const Callback& f) { return o.RemoveClickListener(f); });
    reflection::Method<O, bool, std::int64_t>(info, "RemoveClickListener",
                                              [](O& o, std::int64_t id) { return o.RemoveClickListener(id); });
    reflection::Method<O, std::int64_t, Callback>(info, "SetOnlyClickListener",
                                                  [](O& o, const Callback& f) { return o.SetOnlyClickListener(f); });
    reflection::ReadOnly<O, std::shared_ptr<DisplayObject>>(info, "displayObject",
                                                            [](O& o) { return o.GetDisplayObject(); });
    // The four listeners have no setter: a script works with the listener the object gives out and
    // cannot put another in its place. The lambdas answer what the Ptr getters return, to match
    // the std::shared_ptr type registered here.
    reflection::ReadOnly<O, std::shared_ptr<UiEventListener>>(info, "onClick", [](O& o) { return o.OnClickPtr(); });
    reflection::ReadOnly<O, std::shared_ptr<UiEventListener>>(info, "onDragStart",
                                                              [](O& o) { return o.OnDragStartPtr(); });
    reflection::ReadOnly<O, std::shared_ptr<UiEventListener>>(info, "onDragMove",
                                                              [](O& o) { return o.OnDragMovePtr(); });
    reflection::ReadOnly<O, std::shared_ptr<UiEventListener>>(info, "onDragEnd", [](O& o) { return o.OnDragEndPtr(); });
}

}  // namespace vornel::ui

/*
 * Keeps a graph's display object switched between its own shape node and a native node handed in
 * from outside. The first GetDisplayObject call makes the shape node and remembers it in
 * shapeNode_; SetNativeObject then swaps displayObject_ in place, so the parent's container keeps
 * its child order. The shape values are plain state here, set by the draw calls or from
 * properties.
 */
#include "platform/uikit/UiGraph.h"

#include "platform/core/Type.h"
#include "platform/uikit/DisplayContainer.h"
#include "platform/uikit/PropertySet.h"
#include "platform/uikit/UiComponent.h"

namespace vornel::ui {

UiGraph::UiGraph(std::string name) : UiObject(std::move(name)) {}

const TypeInfo* UiGraph::Type() const { return TypeRegistry::Instance().Find<UiGraph>(); }

std::shared_ptr<DisplayObject> UiGraph::GetDisplayObject() {
    if (!displayObject_) {
        UiObject::GetDisplayObject();
        shapeNode_ = displayObject_;
    }
    return displayObject_;
}

void UiGraph::SetNativeObject(const std::shared_ptr<DisplayObject>& object) {
    // Null passes this test, so a null argument takes the native node out even when none is
    // mounted.
    if (IsDisposed() || (object && object == native_)) return;
    auto self = SharedAs<UiObject>();
    auto old = displayObject_;
    auto container = old ? old->Parent() : nullptr;
    // The index is read before the old node leaves the container; afterwards the graph's place
    // among its siblings would be lost.
    const int index = container ? container->GetChildIndex(old) : -1;
    if (container) container->RemoveChild(old);
    // The owner is cleared only while it is still this graph, as another owner may have claimed
    // the node since.
    if (native_ && native_->Owner() == self) native_->SetOwner(nullptr);
    native_ = object;
    if (object) {
        object->SetOwner(self);
        object->SetVisible(FinalVisible());
        displayObject_ = object;
    } else {
        displayObject_ = shapeNode_;
        // A native node set before the first GetDisplayObject call leaves no shape node to return
        // to, so one is made now.
        if (!displayObject_) GetDisplayObject();
    }
    if (container) {
        container->AddChildAt(displayObject_, index);
    } else if (auto parent = Parent()) {
        parent->PlaceChildDisplay(*this);
    }
}

void UiGraph::DrawRect(float lineSize, const Color& lineColor, const Color& fillColor) {
    shape_ = UiShape::Rect;
    lineSize_ = lineSize;
    lineColor_ = lineColor;
    fillColor_ = fillColor;
}

void UiGraph::DrawEllipse(float lineSize, const Color& lineColor, const Color& fillColor) {
    DrawRect(lineSize, lineColor, fillColor);
    // Comes after DrawRect, which sets the shape to Rect.
    shape_ = UiShape::Ellipse;
}

void UiGraph::Dispose() {
    if (IsDisposed()) return;
    auto shape = shapeNode_;
    UiObject::Dispose();
    // While a native node is mounted, displayObject_ is not the shape node, so the shape node is
    // disposed here by its own pointer.
    if (shape && !shape->IsDisposed()) shape->Dispose();
}

void UiGraph::ApplyProperties(const PropertySet& props) {
    UiObject::ApplyProperties(props);
    if (props.Has("shape")) shape_ = props.GetEnum("shape", UiShape::None);
    if (props.Has("fillColor")) fillColor_ = props.GetColor("fillColor");
    if (props.Has("lineSize")) lineSize_ = props.GetFloat("lineSize");
    if (props.Has("lineColor")) lineColor_ = props.GetColor("lineColor");
}

}  // namespace vornel::ui

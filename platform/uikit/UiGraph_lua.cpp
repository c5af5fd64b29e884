/*
 * Describes the graph class for reflection, with its constructors, its shape properties and its
 * drawing methods. A nativeObject property has a getter alone, so replacing the node goes through
 * SetNativeObject, which also moves ownership and the place in the container.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/DisplayObject.h"
#include "platform/uikit/UiGraph.h"

namespace vornel::ui {

// SetNativeObject and nativeObject only: the game's toolkit helpers add SetNativeObjectEx and
// SetModelHolderTarget.
void ReflectUiGraph() {
    using G = UiGraph;
    TypeBuilder<G>("UiGraph")
        .Base<UiObject>()
        .Constructor<>()
        .Constructor<std::string>()
        .Property("nativeObject", &G::NativeObject)
        .Property("shape", &G::Shape, &G::SetShape)
        .Property("fillColor", &G::FillColor, &G::SetFillColor)
        .Property("lineSize", &G::LineSize, &G::SetLineSize)
        .Property("lineColor", &G::LineColor, &G::SetLineColor)
        .Method("SetNativeObject", &G::SetNativeObject)
        .Method("DrawRect", &G::DrawRect)
        .Method("DrawEllipse", &G::DrawEllipse)
        .Method("ClearShape", &G::ClearShape);
}

}  // namespace vornel::ui

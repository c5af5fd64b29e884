#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/uikit/UiEnums.h"
#include "platform/uikit/UiObject.h"

namespace vornel::ui {

// A simple shape (a rectangle or an ellipse) or a holder of one native display node: SetNativeObject makes the node
// the graph's display object, in the graph's place in its parent's container (a model holder showing a 3D model,
// say); none gives the graph its own shape node back.
class UiGraph : public UiObject {
public:
    explicit UiGraph(std::string name = {});
    const TypeInfo* Type() const override;

    void SetNativeObject(const std::shared_ptr<DisplayObject>& object);
    std::shared_ptr<DisplayObject> NativeObject() const { return native_; }

    UiShape Shape() const { return shape_; }
    void SetShape(UiShape shape) { shape_ = shape; }
    const Color& FillColor() const { return fillColor_; }
    void SetFillColor(const Color& color) { fillColor_ = color; }
    float LineSize() const { return lineSize_; }
    void SetLineSize(float size) { lineSize_ = size; }
    const Color& LineColor() const { return lineColor_; }
    void SetLineColor(const Color& color) { lineColor_ = color; }
    void DrawRect(float lineSize, const Color& lineColor, const Color& fillColor);
    void DrawEllipse(float lineSize, const Color& lineColor, const Color& fillColor);
    void ClearShape() { shape_ = UiShape::None; }

    std::shared_ptr<DisplayObject> GetDisplayObject() override;
    void Dispose() override;

protected:
    void ApplyProperties(const PropertySet& props) override;

private:
    std::shared_ptr<DisplayObject> native_;
    std::shared_ptr<DisplayObject> shapeNode_;
    UiShape shape_ = UiShape::None;
    Color fillColor_ = Color::white;
    float lineSize_ = 0;
    Color lineColor_ = Color::black;
};

}  // namespace vornel::ui

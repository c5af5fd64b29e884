#pragma once

#include <memory>

#include "platform/uikit/present/ImageCanvas.h"

namespace vornel::ui {

class UiObject;

// Draws a toolkit tree onto a canvas whose pixels are stage coordinates (screen pixels, origin top-left): every
// object at its global rectangle, children in drawing order, hidden objects and their subtrees left out, alpha
// multiplied down the tree.
class UiPainter {
public:
    explicit UiPainter(ImageCanvas& canvas) : canvas_(canvas) {}
    void Paint(const std::shared_ptr<UiObject>& root);
    // The object itself and its subtree (no stage blur), at their global rectangles.
    void PaintSubtree(const std::shared_ptr<UiObject>& object);

private:
    void PaintObject(const std::shared_ptr<UiObject>& object, double alpha, int depth);
    void PaintChildren(const std::shared_ptr<UiObject>& object, double alpha, int depth);

    ImageCanvas& canvas_;
};

}  // namespace vornel::ui

/*
 * Draws a tree of toolkit objects onto an image canvas, back to front, so later siblings cover
 * earlier ones. Paint starts from a screen root and handles the blurred background; PaintSubtree
 * starts from a single object. Both reach PaintObject, which chooses the drawing by the object's
 * type and passes containers on to PaintChildren, which calls it again for the children. Alpha is
 * multiplied on the way down and depth is counted up to end the recursion. Places and sizes are
 * asked from each object in global pixels, so no transform is stacked here.
 */
#include "platform/uikit/present/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/uikit/UiButton.h"
#include "platform/uikit/UiGraph.h"
#include "platform/uikit/UiImage.h"
#include "platform/uikit/UiLoader.h"
#include "platform/uikit/UiMovieClip.h"
#include "platform/uikit/UiProgressBar.h"
#include "platform/uikit/Stage.h"
#include "platform/uikit/UiRoot.h"
#include "platform/uikit/UiTextField.h"
#include "platform/uikit/UiTexture.h"

namespace vornel::ui {

namespace {

// Objects at depth 64 are still drawn and deeper ones skipped, which also ends the recursion if
// loaded content ever contains itself.
constexpr int kMaxDepth = 64;
// The stage camera's blur component, found by its type name (it belongs to the game), and its radius in pixels.
constexpr const char* kStageBlurType = "GaussianBlur";
constexpr int kStageBlurPixels = 6;

// Fixed colours for the shapes that PaintObject draws beneath a widget's children; the children's
// own pictures come over them.
const Color kPanel{0.96f, 0.96f, 0.97f, 0.94f};
const Color kPanelBorder{0.55f, 0.58f, 0.62f, 1};
const Color kButton{0.87f, 0.91f, 0.97f, 1};
const Color kButtonBorder{0.36f, 0.49f, 0.72f, 1};
const Color kTrack{0.17f, 0.19f, 0.22f, 0.9f};
const Color kFill{0.30f, 0.69f, 0.31f, 1};
const Color kSpinner{0.95f, 0.95f, 0.95f, 1};
const Color kModel{0.80f, 0.80f, 0.85f, 0.5f};

struct Scale {
    double x = 1;
    double y = 1;
};

// Global pixels per local unit along each axis (the object's and its parents' scales and the content scale).
Scale ScaleOf(const UiObject& o) {
    // Subtracting two mapped points cancels the object's position: if (0,0) lands on (100,40) and
    // (1,1) on (102,43), the scale is 2 by 3. The absolute value keeps sizes positive on a
    // mirrored axis.
    const Vector2 a = o.LocalToGlobal({0, 0});
    const Vector2 b = o.LocalToGlobal({1, 1});
    return {std::fabs(static_cast<double>(b.x) - a.x), std::fabs(static_cast<double>(b.y) - a.y)};
}

Rect GlobalOf(const UiObject& o, const Rect& local) {
    // Mirroring can swap the mapped corners, so they are sorted again before the rectangle is
    // built.
    const Vector2 a = o.LocalToGlobal(local.min());
    const Vector2 b = o.LocalToGlobal(local.max());
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

ImageCanvas::Align ToAlign(UiAlign a) {
    switch (a) {
        case UiAlign::Center: return ImageCanvas::Align::Center;
        case UiAlign::Right: return ImageCanvas::Align::Right;
        case UiAlign::Left: break;
    }
    // Left is also the result for a value outside the enumeration.
    return ImageCanvas::Align::Left;
}

ImageCanvas::VerticalAlign ToVerticalAlign(UiVerticalAlign a) {
    switch (a) {
        case UiVerticalAlign::Middle: return ImageCanvas::VerticalAlign::Middle;
        case UiVerticalAlign::Bottom: return ImageCanvas::VerticalAlign::Bottom;
        case UiVerticalAlign::Top: break;
    }
    return ImageCanvas::VerticalAlign::Top;
}

// The result points into the native texture's own bytes, so it is to be used at once, while the
// texture still holds them. Null means there is no picture to draw.
const Bytes* PngOf(const std::shared_ptr<UiTexture>& texture) {
    if (!texture) return nullptr;
    const auto native = texture->NativeTexture();
    if (!native || native->Png().empty()) return nullptr;
    return &native->Png();
}

void PaintText(ImageCanvas& canvas, const UiTextField& field, const Rect& r, double alpha) {
    const std::string text = field.DisplayText();
    if (text.empty()) return;
    const Scale scale = ScaleOf(field);
    const UiTextFormat& f = field.TextFormat();
    ImageCanvas::TextStyle style;
    style.font = field.EffectiveFont();
    // Font and outline sizes are in local units and follow the vertical scale: size 24 at scale
    // 1.5 is drawn at 36 pixels.
    style.size = f.size * scale.y;
    style.color = f.color;
    style.bold = f.bold;
    style.italic = f.italic;
    style.align = ToAlign(f.align);
    style.verticalAlign = ToVerticalAlign(field.VerticalAlign());
    // A field sized by the toolkit's estimate of its text must not wrap where the real glyphs come out wider.
    style.wrap = !field.SingleLine() && field.AutoSize() != UiAutoSize::Both;
    style.outline = f.outline * scale.y;
    style.outlineColor = f.outlineColor;
    canvas.DrawText(text, r, style, alpha);
}

// A title drawn by a label, button or bar that has no title child of its own.
void PaintTitle(ImageCanvas& canvas, const std::string& title, const Rect& r, double size, const Color& color,
                double alpha) {
    // No font is set, unlike in PaintText, so the default of TextStyle applies.
    ImageCanvas::TextStyle style;
    style.size = size;
    style.color = color;
    style.align = ImageCanvas::Align::Center;
    style.verticalAlign = ImageCanvas::VerticalAlign::Middle;
    canvas.DrawText(title, r, style, alpha);
}

}  // namespace

namespace {

// The blur radius in pixels while a component named "GaussianBlur" is enabled on the UI stage camera; 0 otherwise.
int StageBlurRadius() {
    // Looked up on every Paint of a component, so switching the blur on or off shows in the next
    // picture.
    const auto camera = Stage::Instance()->Camera();
    if (!camera) return 0;
    const auto blur = camera->GetComponent(std::string(kStageBlurType));
    return blur && blur->Enabled() ? kStageBlurPixels : 0;
}

}  // namespace

// The root itself is not drawn, just its children; a root that is not a component therefore leaves
// the canvas as it was.
void UiPainter::Paint(const std::shared_ptr<UiObject>& root) {
    if (!root || root->IsDisposed() || !root->FinalVisible()) return;
    const auto component = std::dynamic_pointer_cast<UiComponent>(root);
    const int blur = component ? StageBlurRadius() : 0;
    if (blur == 0) {
        PaintChildren(root, root->Alpha(), 0);
        return;
    }
    // A blurred background: everything under the topmost shown window, blurred, then that window sharp over it.
    auto children = component->ChildrenInDrawingOrder();
    std::shared_ptr<UiObject> top;
    // Walks from the front and stops at the first visible child. Children still in front of it are
    // hidden ones, which PaintObject skips, so painting it last does not change the order.
    for (auto it = children.rbegin(); it != children.rend() && !top; ++it)
        if (*it && !(*it)->IsDisposed() && (*it)->FinalVisible()) top = *it;
    for (const auto& child : children)
        if (child != top) PaintObject(child, root->Alpha(), 1);
    // The blur takes in what is on the canvas by now, so the top window has to be painted after it
    // to stay sharp.
    canvas_.Blur(blur);
    if (top) PaintObject(top, root->Alpha(), 1);
}

// Starts with a parent alpha of 1, so the fading of the object's ancestors is left out. Unlike
// Paint, it draws the object itself as well.
void UiPainter::PaintSubtree(const std::shared_ptr<UiObject>& object) { PaintObject(object, 1, 0); }

void UiPainter::PaintChildren(const std::shared_ptr<UiObject>& object, double alpha, int depth) {
    const auto component = std::dynamic_pointer_cast<UiComponent>(object);
    if (!component) return;
    // Depth grows by one per level here; Paint passes 1 directly when it splits the children for
    // the blur, which matches.
    for (const auto& child : component->ChildrenInDrawingOrder()) PaintObject(child, alpha, depth + 1);
}

void UiPainter::PaintObject(const std::shared_ptr<UiObject>& object, double parentAlpha, int depth) {
    if (!object || depth > kMaxDepth || object->IsDisposed() || !object->FinalVisible()) return;
    // An object at 0.5 inside a parent at 0.5 is drawn at 0.25.
    const double alpha = parentAlpha * std::clamp(object->Alpha(), 0.0f, 1.0f);
    // Children can only be fainter than their parent, so the whole subtree is skipped.
    if (alpha <= 0.001) return;
    const Rect r = object->GlobalRect();
    const Scale scale = ScaleOf(*object);

    // The order of these type tests matters: a bar, button or label that is also a component must
    // be caught before the general component branch, which would draw it as a panel.
    if (const auto bar = std::dynamic_pointer_cast<UiProgressBar>(object)) {
        const double radius = r.height / 2.0;
        canvas_.FillRoundedRect(r, radius, kTrack, alpha);
        Rect fill = r;
        // Percent() is used as a fraction here: 0.25 on a bar 200 wide fills 50.
        fill.width = static_cast<float>(r.width * bar->Percent());
        canvas_.FillRoundedRect(fill, radius, kFill, alpha);
        PaintChildren(object, alpha, depth);
        // Drawn after the children so that they do not cover it, and only without a title child,
        // which would already have written the text. The size is 60 percent of the height but at
        // least 8: a height of 30 gives 18, a height of 10 gives 8.
        if (!bar->TitleObject()) PaintTitle(canvas_, bar->Title(), r, std::max(8.0, r.height * 0.6), Color::white, alpha);
        return;
    }
    if (const auto button = std::dynamic_pointer_cast<UiButton>(object)) {
        // Corners are 12 units at most and never more than half the height: at scale 1 a button 60
        // high gets 12, one 16 high gets 8.
        const double radius = std::min<double>(r.height / 2.0, 12.0 * scale.y);
        canvas_.FillRoundedRect(r, radius, kButton, alpha);
        // At a scale of 0.25 the border would be half a pixel; the minimum keeps it at one.
        canvas_.StrokeRoundedRect(r, radius, std::max(1.0, 2.0 * scale.y), kButtonBorder, alpha);
        PaintChildren(object, alpha, depth);
        if (!button->TitleObject())
            PaintTitle(canvas_, button->Title(), r, button->TitleFontSize() * scale.y, button->TitleColor(), alpha);
        return;
    }
    if (const auto label = std::dynamic_pointer_cast<UiLabel>(object)) {
        // A label gets no background, just its children and, where needed, its title.
        PaintChildren(object, alpha, depth);
        if (!label->TitleObject())
            PaintTitle(canvas_, label->Title(), r, label->TitleFontSize() * scale.y, label->TitleColor(), alpha);
        return;
    }
    if (const auto component = std::dynamic_pointer_cast<UiComponent>(object)) {
        // Boxes and other parts smaller than the screen show as light panels; full-screen layers stay clear.
        const double area = static_cast<double>(r.width) * r.height;
        const double screen = static_cast<double>(canvas_.Width()) * canvas_.Height();
        // On a canvas of 1000 by 500 the limit is 400000 pixels: a part of 900 by 400 gets a
        // panel, one of 950 by 450 does not. The measure is the canvas, not the stage, so an
        // object that fills its own offscreen canvas stays clear. Components without children draw
        // nothing.
        if (component->NumChildren() > 0 && area > 0 && area < 0.8 * screen) {
            const double radius = std::min<double>(16.0 * scale.y, r.height / 4.0);
            canvas_.FillRoundedRect(r, radius, kPanel, alpha);
            canvas_.StrokeRoundedRect(r, radius, std::max(1.0, 2.0 * scale.y), kPanelBorder, alpha);
        }
        PaintChildren(object, alpha, depth);
        return;
    }
    if (const auto field = std::dynamic_pointer_cast<UiTextField>(object)) {
        PaintText(canvas_, *field, r, alpha);
        return;
    }
    if (const auto image = std::dynamic_pointer_cast<UiImage>(object)) {
        // Only the alpha of the image's colour is applied, not its tint; an image without PNG
        // bytes draws nothing.
        if (const Bytes* png = PngOf(image->Texture())) canvas_.DrawPng(*png, r, alpha * image->GetColor().a);
        return;
    }
    if (const auto loader = std::dynamic_pointer_cast<UiLoader>(object)) {
        // The picture goes into the content rectangle, which is local to the loader and must be
        // mapped to global pixels first, not over the loader's full area.
        if (const Bytes* png = PngOf(loader->Texture()))
            canvas_.DrawPng(*png, GlobalOf(*loader, loader->ContentRect()), alpha * loader->GetColor().a);
        // Loaded content is painted from here, over the picture, and counts as one level deeper.
        if (auto content = loader->Component()) PaintObject(content, alpha, depth + 1);
        return;
    }
    if (std::dynamic_pointer_cast<UiMovieClip>(object)) {
        // A clip's frames are not drawn; a spinner mark takes their place, as a centred square on
        // the shorter side: 80 by 40 gives a 40 pixel square starting 20 from the left.
        const float side = std::min(r.width, r.height);
        Rect mark(r.center().x - side / 2, r.center().y - side / 2, side, side);
        canvas_.DrawSpinnerMark(mark, kSpinner, alpha);
        return;
    }
    if (const auto graph = std::dynamic_pointer_cast<UiGraph>(object)) {
        // A graph that holds a native object is shown as a translucent rectangle over its area,
        // and its own shape settings are ignored.
        if (graph->NativeObject()) {
            canvas_.DrawShape(r, false, kModel, std::max(1.0, scale.y), kPanelBorder, alpha);
            return;
        }
        if (graph->Shape() == UiShape::None) return;
        // Shapes other than an ellipse come out as the plain form that DrawShape uses for false.
        // Objects of a type not tested above draw nothing.
        canvas_.DrawShape(r, graph->Shape() == UiShape::Ellipse, graph->FillColor(), graph->LineSize() * scale.y,
                          graph->LineColor(), alpha);
    }
}

}  // namespace vornel::ui

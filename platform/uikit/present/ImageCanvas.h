#pragma once

#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Color.h"
#include "platform/core/Rect.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace vornel::ui {

// A picture being drawn: a cairo image surface in 32-bit ARGB, with text laid out by pango. Coordinates are
// pixels from the top left. Every drawing call takes an opacity on top of the colour's alpha.
class ImageCanvas {
public:
    enum class Align { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    struct TextStyle {
        std::string font;  // family; empty: the default families
        double size = 24;  // pixels
        Color color{0, 0, 0, 1};
        Align align = Align::Left;
        VerticalAlign verticalAlign = VerticalAlign::Top;
        bool bold = false;
        bool italic = false;
        bool wrap = true;
        double outline = 0;  // stroke width in pixels; 0: none
        Color outlineColor{0, 0, 0, 1};
    };

    // Families tried in order: one with Chinese glyphs first, then the generic sans serif.
    static constexpr const char* kDefaultFamilies = "WenQuanYi Micro Hei,Sans";

    ImageCanvas(int width, int height);
    ~ImageCanvas();
    ImageCanvas(const ImageCanvas&) = delete;
    ImageCanvas& operator=(const ImageCanvas&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    void Clear(const Color& color);
    // Moves the origin of every later drawing call by (dx, dy) pixels.
    void Translate(double dx, double dy);
    void FillRect(const Rect& r, const Color& color, double opacity = 1);
    void FillRoundedRect(const Rect& r, double radius, const Color& color, double opacity = 1);
    void StrokeRoundedRect(const Rect& r, double radius, double lineWidth, const Color& color, double opacity = 1);
    // A rectangle or an ellipse filling the rectangle, with an outline of `lineWidth` (0: none).
    void DrawShape(const Rect& r, bool ellipse, const Color& fill, double lineWidth, const Color& line,
                   double opacity = 1);
    void DrawText(const std::string& text, const Rect& r, const TextStyle& style, double opacity = 1);
    // A PNG image scaled into the rectangle; false when the bytes do not decode.
    bool DrawPng(const Bytes& png, const Rect& r, double opacity = 1);
    // A small ring with a gap, standing for an animation.
    void DrawSpinnerMark(const Rect& r, const Color& color, double opacity = 1);
    // Blurs what is drawn so far: three passes of a box blur of `radius` pixels each way (0: nothing).
    void Blur(int radius);

    // The picture as PNG bytes; false with the reason on failure.
    bool EncodePng(Bytes& png, std::string& error) const;
    // Writes the picture as a PNG file (replacing it whole; missing folders are made); false with the reason.
    bool WritePng(const std::string& path, std::string& error) const;
    // The colour of one pixel as 0xAARRGGBB (tests).
    std::uint32_t Pixel(int x, int y) const;

private:
    void RoundedPath(const Rect& r, double radius);
    void SetColor(const Color& c, double opacity);

    int width_;
    int height_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace vornel::ui

/*
 * Draws shapes, text and PNG images onto an in-memory cairo surface, then hands the result out as
 * PNG bytes, a file or single pixels. The drawing methods share one cairo context, so a
 * translation made by Translate carries over to later calls, while temporary clips, scales and
 * operators are wrapped in save and restore. Calls with an empty area or zero opacity draw
 * nothing. Blur and Pixel go past the context to the pixel memory, so they flush the surface
 * first.
 */
#include "platform/uikit/present/ImageCanvas.h"

#include <cstddef>

#include <vector>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/core/FileUtil.h"

namespace vornel::ui {

namespace {

constexpr double kPi = std::numbers::pi;

struct PngReader {
    const Bytes* bytes;
    std::size_t offset = 0;
};

// Feeds cairo the next bytes from memory. A request past the end fails as a whole rather than
// returning fewer bytes, so a truncated image is reported as a decoding error.
cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->offset + length > reader->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes->data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

bool Visible(const Rect& r, const Color& c, double opacity) {
    return r.width > 0 && r.height > 0 && c.a * opacity > 0;
}

}  // namespace

// Sizes below 1 are raised to 1, so the surface has at least one pixel.
ImageCanvas::ImageCanvas(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cr_ = cairo_create(surface_);
}

ImageCanvas::~ImageCanvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void ImageCanvas::SetColor(const Color& c, double opacity) {
    cairo_set_source_rgba(cr_, std::clamp<double>(c.r, 0, 1), std::clamp<double>(c.g, 0, 1),
                          std::clamp<double>(c.b, 0, 1), std::clamp<double>(c.a * opacity, 0, 1));
}

void ImageCanvas::Clear(const Color& color) {
    cairo_save(cr_);
    // The SOURCE operator replaces the pixels, alpha included; the default operator would blend a
    // translucent colour over the old picture.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    SetColor(color, 1);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void ImageCanvas::Translate(double dx, double dy) { cairo_translate(cr_, dx, dy); }

void ImageCanvas::FillRect(const Rect& r, const Color& color, double opacity) {
    if (!Visible(r, color, opacity)) return;
    SetColor(color, opacity);
    cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
    cairo_fill(cr_);
}

void ImageCanvas::RoundedPath(const Rect& r, double radius) {
    // The radius is at most half the shorter side, so opposite corners cannot overlap: 30 on a 100
    // by 40 rectangle becomes 20.
    const double rad = std::clamp(radius, 0.0, std::min<double>(r.width, r.height) / 2);
    const double x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // Starting a new sub-path keeps cairo from drawing a line from the previous point to the first
    // arc. The arcs then run clockwise from the top right corner, and cairo joins them with the
    // straight sides.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x1 - rad, y0 + rad, rad, -kPi / 2, 0);
    cairo_arc(cr_, x1 - rad, y1 - rad, rad, 0, kPi / 2);
    cairo_arc(cr_, x0 + rad, y1 - rad, rad, kPi / 2, kPi);
    cairo_arc(cr_, x0 + rad, y0 + rad, rad, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
}

void ImageCanvas::FillRoundedRect(const Rect& r, double radius, const Color& color, double opacity) {
    if (!Visible(r, color, opacity)) return;
    SetColor(color, opacity);
    RoundedPath(r, radius);
    cairo_fill(cr_);
}

void ImageCanvas::StrokeRoundedRect(const Rect& r, double radius, double lineWidth, const Color& color,
                                    double opacity) {
    if (!Visible(r, color, opacity) || lineWidth <= 0) return;
    SetColor(color, opacity);
    cairo_set_line_width(cr_, lineWidth);
    // A stroke is centred on its path, so the path moves in by half the line width to keep the
    // outer edge on the rectangle: x 10, width 100 and line width 4 give a path at 12 that is 96
    // wide.
    const double inset = lineWidth / 2;
    RoundedPath(Rect(static_cast<float>(r.x + inset), static_cast<float>(r.y + inset),
                     static_cast<float>(r.width - lineWidth), static_cast<float>(r.height - lineWidth)),
                radius);
    cairo_stroke(cr_);
}

void ImageCanvas::DrawShape(const Rect& r, bool ellipse, const Color& fill, double lineWidth, const Color& line,
                            double opacity) {
    if (r.width <= 0 || r.height <= 0 || opacity <= 0) return;
    // Filling uses up the current path, so it is built anew for the outline.
    auto path = [&] {
        cairo_new_path(cr_);
        if (!ellipse) {
            cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
            return;
        }
        // The ellipse is a unit circle under a scaled matrix. The matrix is restored before
        // stroking, as otherwise the line would be thicker along the longer axis.
        cairo_save(cr_);
        cairo_translate(cr_, r.x + r.width / 2.0, r.y + r.height / 2.0);
        cairo_scale(cr_, r.width / 2.0, r.height / 2.0);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr_);
    };
    if (fill.a > 0) {
        SetColor(fill, opacity);
        path();
        cairo_fill(cr_);
    }
    if (lineWidth > 0 && line.a > 0) {
        SetColor(line, opacity);
        cairo_set_line_width(cr_, lineWidth);
        path();
        cairo_stroke(cr_);
    }
}

void ImageCanvas::DrawText(const std::string& text, const Rect& r, const TextStyle& style, double opacity) {
    if (text.empty() || r.width <= 0 || style.size <= 0 || style.color.a * opacity <= 0) return;
    PangoLayout* layout = pango_cairo_create_layout(cr_);
    PangoFontDescription* font = pango_font_description_new();
    // The default families follow the requested one as fallbacks, for a missing family or missing
    // glyphs.
    const std::string families = style.font.empty() ? std::string(kDefaultFamilies)
                                                    : style.font + "," + kDefaultFamilies;
    pango_font_description_set_family(font, families.c_str());
    // An absolute size is in device units times PANGO_SCALE, which makes the style's size pixels
    // rather than points.
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    // A width of -1 turns wrapping off. Pango then has no box to align within, so the x position
    // is worked out by hand below.
    pango_layout_set_width(layout, style.wrap ? static_cast<int>(r.width * PANGO_SCALE) : -1);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    const PangoAlignment align = style.align == Align::Center  ? PANGO_ALIGN_CENTER
                                 : style.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                               : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(layout, align);

    int textWidth = 0, textHeight = 0;
    pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
    double x = r.x;
    if (!style.wrap) {
        if (style.align == Align::Center) x = r.x + (r.width - textWidth) / 2;
        if (style.align == Align::Right) x = r.x + r.width - textWidth;
    }
    double y = r.y;
    // Text taller than the rectangle gets a negative offset and sticks out evenly above and below:
    // height 40 with text of 60 starts 10 pixels higher.
    if (style.verticalAlign == VerticalAlign::Middle) y = r.y + (r.height - textHeight) / 2;
    if (style.verticalAlign == VerticalAlign::Bottom) y = r.y + r.height - textHeight;

    cairo_save(cr_);
    if (style.outline > 0 && style.outlineColor.a > 0) {
        cairo_move_to(cr_, x, y);
        pango_cairo_layout_path(cr_, layout);
        SetColor(style.outlineColor, opacity);
        cairo_set_line_width(cr_, style.outline * 2);  // half of the stroke lies under the glyphs
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr_);
    }
    SetColor(style.color, opacity);
    // Stroking the outline cleared the current point, so it is set again before the glyphs are
    // drawn.
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
    g_object_unref(layout);
}

bool ImageCanvas::DrawPng(const Bytes& png, const Rect& r, double opacity) {
    if (png.empty()) return false;
    PngReader reader{&png};
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(&ReadPng, &reader);
    // On failure cairo returns a surface in an error state, not null, so it can be queried here
    // and destroyed below either way.
    const bool ok = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
    // The result tells whether the bytes decoded, so a valid image with an empty rectangle or zero
    // opacity still returns true.
    if (ok && r.width > 0 && r.height > 0 && opacity > 0) {
        const int w = cairo_image_surface_get_width(image);
        const int h = cairo_image_surface_get_height(image);
        if (w > 0 && h > 0) {
            cairo_save(cr_);
            // The clip is set before the matrix changes, while the rectangle's own coordinates
            // still apply.
            cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
            cairo_clip(cr_);
            cairo_translate(cr_, r.x, r.y);
            // Each axis is scaled on its own, so proportions are not kept: a 50 by 20 image in a
            // 100 by 60 rectangle is scaled by 2 and 3.
            cairo_scale(cr_, r.width / w, r.height / h);
            cairo_set_source_surface(cr_, image, 0, 0);
            cairo_paint_with_alpha(cr_, std::clamp(opacity, 0.0, 1.0));
            cairo_restore(cr_);
        }
    }
    cairo_surface_destroy(image);
    return ok;
}

void ImageCanvas::DrawSpinnerMark(const Rect& r, const Color& color, double opacity) {
    if (!Visible(r, color, opacity)) return;
    // A 40 by 40 rectangle gives radius 16 and line width 4; a 10 by 10 one gives radius 4, and
    // the line stays at the minimum of 2.
    const double radius = std::min<double>(r.width, r.height) / 2 * 0.8;
    const double cx = r.x + r.width / 2.0, cy = r.y + r.height / 2.0;
    cairo_save(cr_);
    SetColor(color, opacity);
    cairo_set_line_width(cr_, std::max(2.0, radius / 4));
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr_);
    // The arc starts at the right and runs clockwise to the top, as y points down, which leaves
    // the upper right quarter open.
    cairo_arc(cr_, cx, cy, radius, 0, 1.5 * kPi);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

bool ImageCanvas::EncodePng(Bytes& png, std::string& error) const {
    // Pending drawing must reach the surface before it is read.
    cairo_surface_flush(surface_);
    png.clear();
    const cairo_status_t status = cairo_surface_write_to_png_stream(
        surface_,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<Bytes*>(closure);
            // Cairo delivers the file in pieces, so each one is appended.
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    if (status == CAIRO_STATUS_SUCCESS) return true;
    error = std::string("cannot encode the image: ") + cairo_status_to_string(status);
    return false;
}

bool ImageCanvas::WritePng(const std::string& path, std::string& error) const {
    Bytes png;
    if (!EncodePng(png, error)) return false;
    return FileUtil::WriteAllBytes(path, png, &error);
}

std::uint32_t ImageCanvas::Pixel(int x, int y) const {
    // Outside the picture the result is 0, which is also what a fully transparent pixel gives.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::uint32_t pixel = 0;
    // Rows are `stride` bytes apart, which may be more than width times 4. The channels are
    // premultiplied by alpha, so half-transparent red reads about 0x80800000, not 0x80FF0000.
    std::memcpy(&pixel, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, sizeof pixel);
    return pixel;
}

namespace {

// One box-blur pass along rows (step 4, stride `line`) or columns, channel by channel, edges clamped.
void BoxPass(unsigned char* data, int count, int length, int step, int line, int radius) {
    // Holds the unblurred line, since the sums still need values that have already been
    // overwritten in place.
    std::vector<unsigned char> copy(static_cast<std::size_t>(length) * 4);
    const int window = 2 * radius + 1;
    for (int n = 0; n < count; ++n) {
        unsigned char* base = data + static_cast<std::ptrdiff_t>(n) * line;
        for (int i = 0; i < length; ++i)
            for (int c = 0; c < 4; ++c) copy[static_cast<std::size_t>(i) * 4 + c] = base[static_cast<std::ptrdiff_t>(i) * step + c];
        // Premultiplied channels can be averaged separately without transparent pixels tinting
        // their neighbours.
        for (int c = 0; c < 4; ++c) {
            auto at = [&](int i) { return copy[static_cast<std::size_t>(std::clamp(i, 0, length - 1)) * 4 + c]; };
            // The sum slides along the line, adding the value that enters the window and dropping
            // the one that leaves, so the cost does not grow with the radius. With radius 1, the
            // values 90, 0, 0 give sums 180, 90, 0 and results 60, 30, 0, the first 90 counting
            // twice because of the clamped edge.
            int sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += at(i);
            for (int i = 0; i < length; ++i) {
                base[static_cast<std::ptrdiff_t>(i) * step + c] = static_cast<unsigned char>(sum / window);
                sum += at(i + radius + 1) - at(i - radius);
            }
        }
    }
}

}  // namespace

void ImageCanvas::Blur(int radius) {
    if (radius <= 0 || width_ <= 0 || height_ <= 0) return;
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // Repeated box blurs come close to a Gaussian. The second call swaps step and line distance,
    // so the same code runs down the columns.
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(data, height_, width_, 4, stride, radius);
        BoxPass(data, width_, height_, stride, 4, radius);
    }
    // Tells cairo that the pixels were changed behind its back, so later drawing does not rely on
    // stale cached content.
    cairo_surface_mark_dirty(surface_);
}

}  // namespace vornel::ui

/*
 * Implements a texture that holds its pixels in memory and a PNG encoding beside them. Methods
 * that touch pixels first call EnsurePixels, which decodes the PNG or allocates transparent black
 * on first use. Most writes pass through Stored to fit the format, while PixelData hands out the
 * storage directly. Pixel changes leave png_ as it was until Apply encodes them again. DecodePng
 * and EncodePng wrap libpng's simplified API and flip the rows, since PNG stores the top row
 * first.
 */
#include "platform/engine/Texture2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include <png.h>

#include "platform/core/Type.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/EngineLog.h"

namespace vornel {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::int32_t kMaxSide = 65535;

std::uint32_t ReadBigEndian32(const Bytes& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

// Out-of-range sizes are clamped, not refused: -5 becomes 0 and 70000 becomes 65535.
std::int32_t Side(std::int32_t value) { return std::clamp(value, 0, kMaxSide); }

// Widening before the multiplication matters, as 65535 x 65535 does not fit in 32 bits.
std::size_t PixelCount(std::int32_t width, std::int32_t height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

Texture2D::Texture2D(std::int32_t width, std::int32_t height) : width_(Side(width)), height_(Side(height)) {
    decoded_ = true;
}

Texture2D::Texture2D(std::int32_t width, std::int32_t height, TextureFormat format, bool mipChain)
    : width_(Side(width)), height_(Side(height)), format_(format), mipChain_(mipChain) {
    decoded_ = true;
}

Texture2D::Texture2D(std::string name, std::int32_t width, std::int32_t height, Bytes png)
    : name_(std::move(name)), width_(Side(width)), height_(Side(height)), png_(std::move(png)) {
    // With PNG bytes the decoding is put off to EnsurePixels; without them there is nothing to
    // decode.
    decoded_ = png_.empty();
}

const TypeInfo* Texture2D::Type() const { return TypeRegistry::Instance().Find<Texture2D>(); }

// Reads only the first 24 bytes, so damage further on shows up at the first pixel access, not
// here. The size is big-endian, with the width at offset 16 and the height at offset 20. The total
// pixel limit is applied only by DecodePng, so an image can load here and still fail to decode.
std::shared_ptr<Texture2D> Texture2D::FromPng(const Bytes& bytes, const std::string& source) {
    // Signature, then the header chunk: length 13, type "IHDR", width, height.
    constexpr std::size_t kHeaderEnd = 8 + 8 + 8;
    if (bytes.size() < kHeaderEnd || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        throw ContentError(source + ": not a PNG image");
    if (ReadBigEndian32(bytes, 8) != 13 || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R')
        throw ContentError(source + ": PNG image without a header chunk");
    const std::uint32_t width = ReadBigEndian32(bytes, 16);
    const std::uint32_t height = ReadBigEndian32(bytes, 20);
    if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(kMaxSide) ||
        height > static_cast<std::uint32_t>(kMaxSide))
        throw ContentError(source + ": PNG image of unsupported size " + std::to_string(width) + "x" +
                           std::to_string(height));
    // The name is the file name without its last extension: "ui/icon.png" gives "icon".
    return std::make_shared<Texture2D>(std::filesystem::path(source).stem().string(), static_cast<std::int32_t>(width),
                                       static_cast<std::int32_t>(height), bytes);
}

std::int32_t Texture2D::MipmapCount() const {
    if (!mipChain_) return 1;
    // The larger side is halved, rounding down, until it reaches 1: 5 x 3 goes 5, 2, 1 and gives 3
    // levels.
    std::int32_t side = std::max(width_, height_);
    std::int32_t count = 1;
    while (side > 1) {
        side /= 2;
        ++count;
    }
    return count;
}

// Decodes first, because a failure is known only after the attempt.
bool Texture2D::IsReadable() const {
    EnsurePixels();
    return readable_ && !decodeFailed_;
}

// Makes pixels_ hold exactly width x height values, which the index arithmetic elsewhere relies
// on. It is const so that readers can trigger it; the members it changes are mutable.
void Texture2D::EnsurePixels() const {
    if (!decoded_) {
        // Set before the attempt, so a broken image is decoded and logged once, not at each
        // access.
        decoded_ = true;
        std::int32_t w = 0;
        std::int32_t h = 0;
        std::string error;
        if (DecodePng(png_, w, h, pixels_, error) && w == width_ && h == height_) {
            return;
        }
        // An empty error here means that decoding worked but gave another size than the header
        // did.
        if (error.empty()) error = "its pixels do not match its header";
        decodeFailed_ = true;
        EngineLog::LogError("texture \"" + name_ + "\": cannot decode its PNG image: " + error);
        pixels_.clear();
    }
    // Reached by run-time textures on first use and by failed decodes, which end up transparent
    // black.
    if (pixels_.size() != PixelCount(width_, height_)) pixels_.assign(PixelCount(width_, height_), Color32(0, 0, 0, 0));
}

std::vector<Color32>& Texture2D::PixelData() {
    EnsurePixels();
    return pixels_;
}

const std::vector<Color32>& Texture2D::PixelData() const {
    EnsurePixels();
    return pixels_;
}

// Fits a colour to the format: (10, 20, 30, 40) becomes (10, 20, 30, 255) for RGB24 and (0, 0, 0,
// 40) for Alpha8.
Color32 Texture2D::Stored(const Color32& c) const {
    switch (format_) {
        case TextureFormat::RGB24:
            return {c.r, c.g, c.b, 255};
        case TextureFormat::Alpha8:
            return {0, 0, 0, c.a};
        default:
            return c;
    }
}

Color32 Texture2D::GetPixel32(std::int32_t x, std::int32_t y) const {
    // An empty texture has no edge pixel to clamp to, and clamp needs an upper bound that is not
    // below 0.
    if (width_ == 0 || height_ == 0) return {};
    EnsurePixels();
    // In a 4 x 3 texture (9, -2) clamps to (3, 0), index 3, while (1, 2) is index 2 * 4 + 1 = 9.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel32(std::int32_t x, std::int32_t y, const Color32& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    EnsurePixels();
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        Stored(color);
}

Color Texture2D::GetPixel(std::int32_t x, std::int32_t y) const { return GetPixel32(x, y).ToColor(); }

void Texture2D::SetPixel(std::int32_t x, std::int32_t y, const Color& color) {
    SetPixel32(x, y, Color32::FromColor(color));
}

std::vector<Color> Texture2D::GetPixels() const {
    EnsurePixels();
    std::vector<Color> out;
    out.reserve(pixels_.size());
    for (const auto& p : pixels_) out.push_back(p.ToColor());
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& pixels) {
    // Checked before anything is written, so a wrong count leaves the pixels unchanged.
    if (pixels.size() != PixelCount(width_, height_))
        throw std::invalid_argument("SetPixels: " + std::to_string(pixels.size()) + " pixels given, the texture has " +
                                    std::to_string(PixelCount(width_, height_)));
    EnsurePixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels_[i] = Stored(Color32::FromColor(pixels[i]));
}

std::vector<Color32> Texture2D::GetPixels32() const {
    EnsurePixels();
    return pixels_;
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != PixelCount(width_, height_))
        throw std::invalid_argument("SetPixels32: " + std::to_string(pixels.size()) +
                                    " pixels given, the texture has " + std::to_string(PixelCount(width_, height_)));
    EnsurePixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels_[i] = Stored(pixels[i]);
}

void Texture2D::Fill(const Color32& color) {
    EnsurePixels();
    std::fill(pixels_.begin(), pixels_.end(), Stored(color));
}

void Texture2D::CopyPixels(const Texture2D& from, const Rect& source, std::int32_t destX, std::int32_t destY) {
    // floor rounds towards negative infinity where a bare cast rounds towards zero: -0.5 becomes
    // -1, not 0.
    const auto sx = static_cast<std::int32_t>(std::floor(source.x));
    const auto sy = static_cast<std::int32_t>(std::floor(source.y));
    const auto sw = static_cast<std::int32_t>(std::floor(source.width));
    const auto sh = static_cast<std::int32_t>(std::floor(source.height));
    const auto& src = from.PixelData();
    EnsurePixels();
    for (std::int32_t row = 0; row < sh; ++row) {
        const std::int32_t fy = sy + row;
        const std::int32_t ty = destY + row;
        if (fy < 0 || fy >= from.height_ || ty < 0 || ty >= height_) continue;
        for (std::int32_t col = 0; col < sw; ++col) {
            const std::int32_t fx = sx + col;
            const std::int32_t tx = destX + col;
            // Clipped pixels are skipped without shifting the others: with sx = -1 and destX = 0,
            // column 0 is dropped and source column 0 lands in column 1.
            if (fx < 0 || fx >= from.width_ || tx < 0 || tx >= width_) continue;
            pixels_[static_cast<std::size_t>(ty) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(tx)] =
                Stored(src[static_cast<std::size_t>(fy) * static_cast<std::size_t>(from.width_) +
                           static_cast<std::size_t>(fx)]);
        }
    }
}

void Texture2D::Apply(bool /*updateMipmaps*/, bool makeNoLongerReadable) {
    EnsurePixels();
    // After a failed decode the original bytes stay, so the blank substitute pixels do not replace
    // them.
    if (!decodeFailed_) png_ = EncodeToPNG();
    ++applyCount_;
    if (makeNoLongerReadable) readable_ = false;
}

Bytes Texture2D::EncodeToPNG() const {
    if (width_ == 0 || height_ == 0) return {};
    EnsurePixels();
    return EncodePng(width_, height_, pixels_, format_ != TextureFormat::RGB24);
}

// Decodes into locals and assigns members only on success, which keeps the old image intact on
// failure.
bool Texture2D::LoadImage(const Bytes& data, bool markNonReadable) {
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::vector<Color32> pixels;
    std::string error;
    if (!DecodePng(data, w, h, pixels, error)) return false;
    width_ = w;
    height_ = h;
    pixels_ = std::move(pixels);
    // The decoder delivers RGBA, so these two formats need the same conversion as SetPixel32
    // applies. png_ still receives the given bytes, not a new encoding.
    if (format_ == TextureFormat::RGB24 || format_ == TextureFormat::Alpha8)
        for (auto& p : pixels_) p = Stored(p);
    decoded_ = true;
    decodeFailed_ = false;
    png_ = data;
    readable_ = !markNonReadable;
    return true;
}

bool Texture2D::Reinitialize(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return false;
    width_ = width;
    height_ = height;
    // Keeps EnsurePixels from decoding the old PNG over the new blank pixels; png_ itself stays
    // until Apply.
    decoded_ = true;
    decodeFailed_ = false;
    pixels_.assign(PixelCount(width_, height_), Color32(0, 0, 0, 0));
    return true;
}

// The output parameters for size and pixels are written only at the end, so a failure leaves them
// alone.
bool Texture2D::DecodePng(const Bytes& png, std::int32_t& width, std::int32_t& height, std::vector<Color32>& pixels,
                          std::string& error) {
    if (png.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), png.begin())) {
        error = "not a PNG image";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        error = image.message;
        return false;
    }
    // Checked before the pixel buffer is allocated, with the product taken in 64 bits: 8192 x 8192
    // is exactly the limit and passes, 8193 x 8192 does not.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxSide) ||
        image.height > static_cast<png_uint_32>(kMaxSide) ||
        static_cast<std::int64_t>(image.width) * static_cast<std::int64_t>(image.height) > kMaxPixels) {
        error = "unsupported size " + std::to_string(image.width) + "x" + std::to_string(image.height);
        // Reading has begun, so libpng holds state that must be released when stopping here.
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<Color32> out(static_cast<std::size_t>(image.width) * image.height);
    static_assert(sizeof(Color32) == 4, "pixels are packed RGBA bytes");
    // A negative stride writes the rows bottom-up, which is the texture's own order.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), stride, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    width = static_cast<std::int32_t>(image.width);
    height = static_cast<std::int32_t>(image.height);
    pixels = std::move(out);
    return true;
}

Bytes Texture2D::EncodePng(std::int32_t width, std::int32_t height, const std::vector<Color32>& pixels, bool alpha) {
    if (width <= 0 || height <= 0 || pixels.size() != PixelCount(width, height)) return {};
    std::vector<std::uint8_t> packed;
    const void* data = pixels.data();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!alpha) {
        image.format = PNG_FORMAT_RGB;
        packed.reserve(pixels.size() * 3);
        // Drops alpha into a tightly packed buffer of three bytes per pixel, which has to live
        // until the writes below are done.
        for (const auto& p : pixels) packed.insert(packed.end(), {p.r, p.g, p.b});
        data = packed.data();
    }
    // The row stride depends on the width and format, so both must be set by now; negative means
    // the rows are stored bottom-up.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes the image.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, data, stride, nullptr)) return {};
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, data, stride, nullptr)) return {};
    // Trims the buffer to the length that the second call reported.
    out.resize(size);
    return out;
}

}  // namespace vornel

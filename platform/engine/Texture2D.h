#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Color.h"
#include "platform/core/Color32.h"
#include "platform/core/Object.h"
#include "platform/core/Rect.h"

namespace vornel {

// How a texture stores its pixels. The headless engine keeps every texture as 8-bit RGBA; RGB24 and Alpha8
// textures keep alpha at 1 or colour at 0 on write, and their PNG is RGB or grey with alpha.
enum class TextureFormat : std::int32_t { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

// An image asset. A texture read from a file keeps its encoded PNG bytes (whoever draws it, the image presenter,
// decodes them) and decodes its pixels on first use; a texture made at run time starts transparent black.
// Pixels are addressed from the bottom left: (0, 0) is the first pixel of the bottom row. Pixel changes reach
// the encoded image (Png) at Apply.
class Texture2D final : public Object {
public:
    static constexpr const char* kPngExtension = ".png";
    // The most pixels a decoded image may have (a guard against images that claim a huge size).
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

    // A texture made at run time: a size, no encoded image.
    Texture2D(std::int32_t width, std::int32_t height);
    Texture2D(std::int32_t width, std::int32_t height, TextureFormat format, bool mipChain);
    Texture2D(std::string name, std::int32_t width, std::int32_t height, Bytes png);
    const TypeInfo* Type() const override;

    // A PNG file: the size from its header. Throws ContentError naming `source` when the bytes are not a PNG
    // image (signature, header chunk, a size of 0 or above 65535).
    static std::shared_ptr<Texture2D> FromPng(const Bytes& bytes, const std::string& source);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    // 1 without a mip chain; headless, a mip chain is only counted.
    std::int32_t MipmapCount() const;
    // The encoded PNG image; empty for a texture made at run time until Apply.
    const Bytes& Png() const { return png_; }
    // Whether the pixels can be read (false for a PNG that does not decode).
    bool IsReadable() const;

    // Outside the texture GetPixel gives the nearest edge pixel and SetPixel does nothing.
    Color GetPixel(std::int32_t x, std::int32_t y) const;
    void SetPixel(std::int32_t x, std::int32_t y, const Color& color);
    Color32 GetPixel32(std::int32_t x, std::int32_t y) const;
    void SetPixel32(std::int32_t x, std::int32_t y, const Color32& color);
    // Row by row from the bottom left. Setting takes exactly width × height pixels; other counts throw
    // std::invalid_argument and change nothing.
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& pixels);
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(const std::vector<Color32>& pixels);
    // Fills every pixel.
    void Fill(const Color32& color);
    // Copies the rectangle `source` of another texture (its pixel coordinates, clipped to both textures) to
    // (destX, destY) of this one.
    void CopyPixels(const Texture2D& from, const Rect& source, std::int32_t destX, std::int32_t destY);

    // Makes the pixel changes the texture's image: the encoded PNG follows; counted in ApplyCount.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    std::int32_t ApplyCount() const { return applyCount_; }
    // The pixels as a PNG file (RGBA; RGB for RGB24).
    Bytes EncodeToPNG() const;
    // Replaces size and pixels with a decoded PNG image; false (and nothing changes) for bytes that are not one.
    bool LoadImage(const Bytes& data, bool markNonReadable = false);
    // Changes the size; the pixels become transparent black.
    bool Reinitialize(std::int32_t width, std::int32_t height);

    // Direct pixel storage for renderers: width × height values, row by row from the bottom left.
    std::vector<Color32>& PixelData();
    const std::vector<Color32>& PixelData() const;

    // Decodes a PNG file into pixels from the bottom left; false with the reason in `error` otherwise.
    static bool DecodePng(const Bytes& png, std::int32_t& width, std::int32_t& height, std::vector<Color32>& pixels,
                          std::string& error);
    // Encodes pixels (from the bottom left) as a PNG file; `alpha` false writes RGB.
    static Bytes EncodePng(std::int32_t width, std::int32_t height, const std::vector<Color32>& pixels, bool alpha);

private:
    void EnsurePixels() const;
    Color32 Stored(const Color32& c) const;

    std::string name_;
    std::int32_t width_;
    std::int32_t height_;
    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipChain_ = false;
    bool readable_ = true;
    Bytes png_;
    std::int32_t applyCount_ = 0;
    mutable bool decoded_ = false;
    mutable bool decodeFailed_ = false;
    mutable std::vector<Color32> pixels_;
};

}  // namespace vornel

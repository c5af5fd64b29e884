#include "platform/engine/Texture2D.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/core/Type.h"
#include "platform/engine/ContentError.h"

namespace vornel {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::int32_t kMaxSide = 65535;

std::uint32_t ReadBigEndian32(const Bytes& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
           std::uint32_t{bytes[at + 3]};
}

std::int32_t Side(std::int32_t value) { return std::clamp(value, 0, kMaxSide); }

}  // namespace

Texture2D::Texture2D(std::int32_t width, std::int32_t height) : width_(Side(width)), height_(Side(height)) {}

Texture2D::Texture2D(std::string name, std::int32_t width, std::int32_t height, Bytes png)
    : name_(std::move(name)), width_(Side(width)), height_(Side(height)), png_(std::move(png)) {}

const TypeInfo* Texture2D::Type() const { return TypeRegistry::Instance().Find<Texture2D>(); }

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
    return std::make_shared<Texture2D>(std::filesystem::path(source).stem().string(), static_cast<std::int32_t>(width),
                                       static_cast<std::int32_t>(height), bytes);
}

}  // namespace vornel

/*
 * Feeds hand-made PNG headers to the texture loader and checks the size and name it reads, the
 * errors it throws for bad bytes, and the different treatment of sizes given directly to the
 * constructor.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/ContentError.h"
#include "platform/engine/Texture2D.h"

namespace vornel {
namespace {

// Signature and header chunk of a PNG of the given size (the rest of the file is not read).
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
    // Eight signature bytes, four of length and four of chunk name put the width at offset 16 and
    // the height at offset 20, both highest byte first.
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
        for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<std::uint8_t>(v >> shift));
    b.insert(b.end(), {8, 6, 0, 0, 0});
    return b;
}

TEST(Texture2DTest, PngSizeAndNameComeFromTheFile) {
    const Bytes png = PngHeader(720, 1600);
    auto texture = Texture2D::FromPng(png, "UI/loading_image_01.png");
    EXPECT_EQ(texture->Name(), "loading_image_01");
    EXPECT_EQ(texture->Width(), 720);
    EXPECT_EQ(texture->Height(), 1600);
    // The bytes are kept as given, besides being read for the size.
    EXPECT_EQ(texture->Png(), png);
}

TEST(Texture2DTest, BadImagesAreContentErrorsNamingTheSource) {
    const Bytes header = PngHeader(4, 4);
    Bytes wrongChunk = header;
    wrongChunk[12] = 'X';
    // The truncated case stops at byte 20, after the width and before the height. The last two
    // have a well-formed header and fail by their size alone.
    const std::vector<std::pair<std::string, Bytes>> cases = {
        {"empty", {}},
        {"not png", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"truncated", Bytes(header.begin(), header.begin() + 20)},
        {"no header chunk", wrongChunk},
        {"zero width", PngHeader(0, 4)},
        {"too tall", PngHeader(4, 70000)},
    };
    for (const auto& [label, bytes] : cases) {
        try {
            Texture2D::FromPng(bytes, "a/b.png");
            ADD_FAILURE() << label << ": accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("a/b.png"), std::string::npos) << label;
        }
    }
}

// Sizes from code are moved into 0 to 65535 where a file with a bad size is refused: -3 becomes 0
// and 100000 becomes 65535. Such a texture has no PNG bytes.
TEST(Texture2DTest, RunTimeTexturesClampTheirSize) {
    Texture2D texture(-3, 100000);
    EXPECT_EQ(texture.Width(), 0);
    EXPECT_EQ(texture.Height(), 65535);
    EXPECT_TRUE(texture.Png().empty());
}

}  // namespace
}  // namespace vornel

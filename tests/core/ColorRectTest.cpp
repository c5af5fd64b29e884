/*
 * Checks colour conversion between floats and bytes, colour text and arithmetic, and the edge
 * rules of Rect. Expected results are exact bytes, strings or corner points, so a change in
 * rounding or in which edges count shows up directly. Floats go to bytes through
 * Color32::FromColor and back through ToColor, and the two must undo each other for byte values.
 */
#include <gtest/gtest.h>

#include "platform/core/Color.h"
#include "platform/core/Color32.h"
#include "platform/core/Rect.h"

using namespace vornel;

TEST(ColorTest, ToBytesClampsAndRoundsToNearest) {
    struct Case {
        Color color;
        Color32 bytes;
    };
    // Channels are scaled by 255, clamped to 0..255 and rounded to nearest: 0.499 gives 0, 0.501
    // gives 1 and 254.6 gives 255. NaN becomes 0.
    const Case cases[] = {
        {Color::yellow, {255, 235, 4, 255}},
        {Color::green, {0, 255, 0, 255}},
        {Color::red, {255, 0, 0, 255}},
        {Color::clear, {0, 0, 0, 0}},
        {Color::gray, {128, 128, 128, 255}},
        {Color(0.499f / 255.0f, 0.501f / 255.0f, 254.6f / 255.0f, 1), {0, 1, 255, 255}},
        {Color(-0.5f, 1.5f, 2.0f, -1.0f), {0, 255, 255, 0}},
        {Color(std::nanf(""), 0, 0, 1), {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        Color32 got = Color32::FromColor(c.color);
        EXPECT_EQ(c.bytes, got) << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a);
    }
}

TEST(ColorTest, BytesToColorDividesBy255) {
    Color c = Color32(255, 51, 0, 128).ToColor();
    EXPECT_FLOAT_EQ(1.0f, c.r);
    EXPECT_FLOAT_EQ(0.2f, c.g);
    EXPECT_FLOAT_EQ(0.0f, c.b);
    EXPECT_FLOAT_EQ(128.0f / 255.0f, c.a);
    // Tries each byte value, because a conversion that truncates could lose one step on the way
    // back. The counter is an int since a uint8_t would wrap to 0 after 255 and never end the
    // loop.
    for (int v = 0; v < 256; ++v) {
        auto b = static_cast<std::uint8_t>(v);
        ASSERT_EQ(Color32(b, b, b, b), Color32::FromColor(Color32(b, b, b, b).ToColor()));
    }
}

TEST(ColorTest, HtmlText) {
    EXPECT_EQ("#ffeb04ff", Color::yellow.ToHtmlRGBA());
    EXPECT_EQ("#00ff00ff", Color::green.ToHtmlRGBA());
    EXPECT_EQ("#ff0000ff", Color::red.ToHtmlRGBA());
    EXPECT_EQ("#ffeb04", Color::yellow.ToHtmlRGB());
    // Values below 16 need a leading zero, as 10 becomes 0a; without it the digits of later
    // channels would shift.
    EXPECT_EQ("#0a0b0c0d", Color32(10, 11, 12, 13).ToHtmlRGBA());
}

TEST(ColorTest, ConstantsAndArithmetic) {
    EXPECT_EQ(Color(1, 1, 1, 1), Color::white);
    EXPECT_EQ(Color(0, 0, 0, 1), Color::black);
    EXPECT_EQ(Color(0, 1, 1, 1), Color::cyan);
    EXPECT_EQ(Color(1, 0, 1, 1), Color::magenta);
    EXPECT_EQ(Color::gray, Color::grey);
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1), Color::Lerp(Color::black, Color::white, 0.5f));
    // The factor is clamped, so 3.0 stops at the end colour instead of going past it.
    EXPECT_EQ(Color::white, Color::Lerp(Color::black, Color::white, 3.0f));
    EXPECT_EQ(Color(0.5f, 0, 0, 0.5f), Color::red * 0.5f);
    // Addition covers alpha and does not clamp: 1 + 1 stays 2 until a conversion to bytes.
    EXPECT_EQ(Color(1, 1, 0, 2), Color::red + Color::green);
    EXPECT_FLOAT_EQ(0.299f, Color::red.grayscale());
    EXPECT_EQ(Color32(5, 10, 15, 20), Color32::Lerp(Color32(0, 0, 0, 0), Color32(10, 20, 30, 40), 0.5f));
}

TEST(RectTest, Bounds) {
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(Vector2(10, 20), r.min());
    EXPECT_EQ(Vector2(40, 60), r.max());
    EXPECT_EQ(Vector2(25, 40), r.center());
    EXPECT_EQ(Vector2(30, 40), r.size());
    EXPECT_EQ(r, Rect::MinMaxRect(10, 20, 40, 60));
    // Moving the centre keeps the size, so the corner becomes 0 - 30/2 = -15 and 0 - 40/2 = -20.
    r.SetCenter(Vector2(0, 0));
    EXPECT_EQ(Rect(-15, -20, 30, 40), r);
}

// With the max edges left out, a point on the border between two adjoining rects belongs to just
// one of them.
TEST(RectTest, ContainsIncludesTheMinEdgeOnly) {
    Rect r(0, 0, 10, 10);
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{5, 5}, true},   {{0, 0}, true},    {{10, 5}, false}, {{5, 10}, false},
        {{-0.1f, 5}, false}, {{9.99f, 9.99f}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.inside, r.Contains(c.point)) << c.point.x << "," << c.point.y;
    // A negative width is not put in order first, so a point between the two edges still counts as
    // outside.
    EXPECT_FALSE(Rect(0, 0, -10, 10).Contains(Vector2(-5, 5)));
}

TEST(RectTest, Overlaps) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // touching edges
    EXPECT_FALSE(r.Overlaps(Rect(20, 20, 5, 5)));
    // The left edge is 15 and the right edge 15 - 10 = 5, so the plain test finds no overlap.
    // Passing true allows for the swapped edges, and 5..15 then shares 5..10 with r.
    Rect inverted(15, 15, -10, -10);  // covers 5..15
    EXPECT_FALSE(r.Overlaps(inverted));
    EXPECT_TRUE(r.Overlaps(inverted, true));
}

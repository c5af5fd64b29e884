#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Color.h"
#include "platform/uikit/UiEnums.h"

namespace vornel::ui {

// How a text field draws its text. An empty font means the toolkit's default font (UiConfig::defaultFont).
// `outline` is the stroke width in root units (0: none) in `outlineColor`; the softness and dilation values are
// hints for presenters of signed-distance fonts.
struct UiTextFormat {
    using IsValueType = void;

    std::string font;
    std::int32_t size = 12;
    Color color = Color::black;
    float outline = 0;
    Color outlineColor = Color::black;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::int32_t letterSpacing = 0;
    std::int32_t lineSpacing = 3;
    UiAlign align = UiAlign::Left;
    float faceDilate = 0;
    float outlineSoftness = 0;
    float underlaySoftness = 0;

    friend bool operator==(const UiTextFormat&, const UiTextFormat&) = default;
};

}  // namespace vornel::ui

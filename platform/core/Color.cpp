/*
 * Both conversions go through Color32, so channels are clamped and rounded to bytes first.
 */
#include "platform/core/Color.h"

#include "platform/core/Color32.h"

namespace vornel {

std::string Color::ToHtmlRGBA() const { return Color32::FromColor(*this).ToHtmlRGBA(); }

std::string Color::ToHtmlRGB() const { return Color32::FromColor(*this).ToHtmlRGB(); }

}  // namespace vornel

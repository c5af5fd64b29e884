/*
 * Registers UiTextField with the reflection system as a kind of UiObject. Writable properties are
 * bound to the C++ setters, so a change made through reflection resizes the field just as a direct
 * call does.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/UiTextField.h"

namespace vornel::ui {

void ReflectUiTextField() {
    using T = UiTextField;
    // Both constructor forms are listed because the default argument of the C++ constructor is not
    // part of its signature. The entries displayText, textWidth and textHeight have no setter and
    // are worked out from the text on each read.
    TypeBuilder<T>("UiTextField")
        .Base<UiObject>()
        .Constructor<>()
        .Constructor<std::string>()
        .Property("textFormat", &T::TextFormat, &T::SetTextFormat)
        .Property("font", &T::Font, &T::SetFont)
        .Property("fontSize", &T::FontSize, &T::SetFontSize)
        .Property("color", &T::TextColor, &T::SetTextColor)
        .Property("stroke", &T::Stroke, &T::SetStroke)
        .Property("strokeColor", &T::StrokeColor, &T::SetStrokeColor)
        .Property("align", &T::Align, &T::SetAlign)
        .Property("verticalAlign", &T::VerticalAlign, &T::SetVerticalAlign)
        .Property("ubbEnabled", &T::UbbEnabled, &T::SetUbbEnabled)
        .Property("autoSize", &T::AutoSize, &T::SetAutoSize)
        .Property("singleLine", &T::SingleLine, &T::SetSingleLine)
        .Property("displayText", &T::DisplayText)
        .Property("textWidth", &T::TextWidth)
        .Property("textHeight", &T::TextHeight)
        .Static("StripUbb", &T::StripUbb);
}

}  // namespace vornel::ui

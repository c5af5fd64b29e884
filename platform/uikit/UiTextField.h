#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Color.h"
#include "platform/uikit/UiEnums.h"
#include "platform/uikit/UiObject.h"
#include "platform/uikit/UiTextFormat.h"

namespace vornel::ui {

// A text in a box. With `ubbEnabled` the text may carry markup ([color=#ff0000]red[/color], [b], [i], [u],
// [size=20], [url=...]); `displayText` is the text without it. The toolkit draws nothing, so sizes that follow the
// text (autoSize) use an estimate: a wide (CJK) character is as wide as the font size, any other half of it, and a
// line is the font size plus the line spacing high. A text field a package places with a size and no autoSize keeps
// that size (autoSize none); one without a size sizes itself to its text (both).
class UiTextField : public UiObject {
public:
    explicit UiTextField(std::string name = {});
    const TypeInfo* Type() const override;

    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override;

    const UiTextFormat& TextFormat() const { return format_; }
    void SetTextFormat(const UiTextFormat& format);
    // Empty: the default font.
    const std::string& Font() const { return format_.font; }
    void SetFont(const std::string& font);
    // The font actually used: the field's, else the toolkit's default.
    std::string EffectiveFont() const;
    std::int32_t FontSize() const { return format_.size; }
    void SetFontSize(std::int32_t size);
    const Color& TextColor() const { return format_.color; }
    void SetTextColor(const Color& color);
    // The outline: stroke width (0: none) and colour.
    float Stroke() const { return format_.outline; }
    void SetStroke(float width);
    const Color& StrokeColor() const { return format_.outlineColor; }
    void SetStrokeColor(const Color& color);
    UiAlign Align() const { return format_.align; }
    void SetAlign(UiAlign align);
    UiVerticalAlign VerticalAlign() const { return verticalAlign_; }
    void SetVerticalAlign(UiVerticalAlign align) { verticalAlign_ = align; }
    bool UbbEnabled() const { return ubbEnabled_; }
    void SetUbbEnabled(bool on);
    UiAutoSize AutoSize() const { return autoSize_; }
    void SetAutoSize(UiAutoSize mode);
    bool SingleLine() const { return singleLine_; }
    void SetSingleLine(bool on);

    // The text as shown: without markup when ubbEnabled.
    std::string DisplayText() const;
    // The estimated size of the shown text (see above).
    float TextWidth() const;
    float TextHeight() const;

    // The text without markup tags ("[b]x[/b]" -> "x"); a bracket that starts no known tag stays.
    static std::string StripUbb(const std::string& text);

protected:
    void ApplyProperties(const PropertySet& props) override;
    void HandleSizeChanged() override;

private:
    void UpdateSize();

    std::string text_;
    UiTextFormat format_;
    UiVerticalAlign verticalAlign_ = UiVerticalAlign::Top;
    UiAutoSize autoSize_ = UiAutoSize::Both;
    bool ubbEnabled_ = false;
    bool singleLine_ = false;
    bool updatingSize_ = false;
};

}  // namespace vornel::ui

/*
 * Holds a text with its format and estimates how large it is when shown, without any real font
 * metrics. Setters that change something measurable store the value and call UpdateSize, which
 * measures the result of DisplayText and resizes the object according to autoSize_. The
 * updatingSize_ flag is shared by UpdateSize and ApplyProperties and keeps a resize from starting
 * another one.
 */
#include "platform/uikit/UiTextField.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/core/Type.h"
#include "platform/core/Utf.h"
#include "platform/uikit/PropertySet.h"
#include "platform/uikit/UiConfig.h"

namespace vornel::ui {
namespace {

constexpr std::array<std::string_view, 10> kUbbTags = {"b", "i", "u", "color", "size", "url", "img", "font",
                                                      "align", "strike"};

// The length of a markup tag at `at` ("[b]", "[/color]", "[size=20]"); 0 when none starts there.
std::size_t TagLength(std::string_view text, std::size_t at) {
    // `at` must be a valid index into the text; StripUbb ensures that with its loop condition.
    if (text[at] != '[') return 0;
    std::size_t close = text.find(']', at);
    if (close == std::string_view::npos) return 0;
    std::string_view body = text.substr(at + 1, close - at - 1);
    // A closing tag is matched by the same names as an opening one, so the slash is dropped first.
    if (!body.empty() && body[0] == '/') body.remove_prefix(1);
    // Without '=', find gives npos and substr keeps the whole body. For "[size=20]" the body is
    // "size=20", the tag "size", and the returned length 9, both brackets included.
    std::string_view tag = body.substr(0, body.find('='));
    for (auto known : kUbbTags)
        if (tag == known) return close - at + 1;
    // An unknown name such as "[x]" counts as ordinary text, so its bracket is kept by StripUbb.
    return 0;
}

// Wide characters (CJK and the like) count as a full em, others as half of one.
float CharWidth(char32_t c, float size) { return c >= 0x2E80 ? size : size * 0.5f; }

}  // namespace

UiTextField::UiTextField(std::string name) : UiObject(std::move(name)) {}

const TypeInfo* UiTextField::Type() const { return TypeRegistry::Instance().Find<UiTextField>(); }

void UiTextField::SetText(const std::string& text) {
    text_ = text;
    UpdateSize();
}

void UiTextField::SetTextFormat(const UiTextFormat& format) {
    format_ = format;
    UpdateSize();
}

void UiTextField::SetFont(const std::string& font) {
    format_.font = font;
    UpdateSize();
}

// The default is looked up on each call, so a field with an empty font follows later changes of
// UiConfig::defaultFont.
std::string UiTextField::EffectiveFont() const { return format_.font.empty() ? UiConfig::defaultFont : format_.font; }

void UiTextField::SetFontSize(std::int32_t size) {
    format_.size = std::max(size, 0);
    UpdateSize();
}

// Colours and alignment play no part in the measurement, so their setters skip UpdateSize.
void UiTextField::SetTextColor(const Color& color) { format_.color = color; }

void UiTextField::SetStroke(float width) {
    format_.outline = std::max(width, 0.0f);
    UpdateSize();
}

void UiTextField::SetStrokeColor(const Color& color) { format_.outlineColor = color; }

void UiTextField::SetAlign(UiAlign align) { format_.align = align; }

void UiTextField::SetUbbEnabled(bool on) {
    ubbEnabled_ = on;
    UpdateSize();
}

void UiTextField::SetAutoSize(UiAutoSize mode) {
    autoSize_ = mode;
    UpdateSize();
}

void UiTextField::SetSingleLine(bool on) {
    singleLine_ = on;
    UpdateSize();
}

std::string UiTextField::StripUbb(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::string_view view(text);
    // Walks bytes rather than characters. That is fine for UTF-8, where the bytes of a multi-byte
    // character never equal '['. "a[b]c" copies 'a', skips three bytes and copies 'c'.
    for (std::size_t i = 0; i < view.size();) {
        if (std::size_t n = TagLength(view, i)) {
            i += n;
            continue;
        }
        out.push_back(view[i++]);
    }
    return out;
}

std::string UiTextField::DisplayText() const {
    std::string shown = ubbEnabled_ ? StripUbb(text_) : text_;
    // Runs after the markup is gone and before any measuring, so LineWidths finds no line break
    // and counts each former break as a space.
    if (singleLine_) std::replace(shown.begin(), shown.end(), '\n', ' ');
    return shown;
}

namespace {

// The width of each line of a text.
std::vector<float> LineWidths(const std::string& text, const UiTextFormat& format) {
    // Starts with one line of width 0, so an empty text still has one line and the result is never
    // empty. TextWidth relies on that when it dereferences max_element.
    std::vector<float> widths{0};
    const float size = static_cast<float>(format.size);
    std::string_view view(text);
    for (std::size_t at = 0; at < view.size();) {
        // DecodeNext moves `at` past the character it returns, which is what advances this loop.
        char32_t c = Utf::DecodeNext(view, at);
        if (c == '\n') {
            widths.push_back(0);
            continue;
        }
        if (c == '\r') continue;
        // Letter spacing is added after each character, the last of a line included. With size 12
        // and no spacing, "ab\nc" gives the widths 12 and 6.
        widths.back() += CharWidth(c, size) + static_cast<float>(format.letterSpacing);
    }
    return widths;
}

// Line spacing lies only between lines: two lines of size 12 with spacing 3 are 2 * 12 + 3 = 27
// high.
float HeightOf(int lines, const UiTextFormat& format) {
    const float size = static_cast<float>(format.size);
    return static_cast<float>(lines) * size + static_cast<float>(std::max(lines - 1, 0) * format.lineSpacing);
}

}  // namespace

float UiTextField::TextWidth() const {
    auto widths = LineWidths(DisplayText(), format_);
    // The outline is added twice because it widens the text on both sides.
    return *std::max_element(widths.begin(), widths.end()) + 2 * format_.outline;
}

float UiTextField::TextHeight() const {
    auto widths = LineWidths(DisplayText(), format_);
    return HeightOf(static_cast<int>(widths.size()), format_) + 2 * format_.outline;
}

void UiTextField::UpdateSize() {
    // SetSize can lead back here through HandleSizeChanged; the flag turns that nested call into a
    // no-op.
    if (updatingSize_) return;
    updatingSize_ = true;
    if (autoSize_ == UiAutoSize::Both) {
        SetSize(std::ceil(TextWidth()), std::ceil(TextHeight()));
    } else if (autoSize_ == UiAutoSize::Height) {
        // Lines wrap at the field's width.
        int lines = 0;
        // The space left for text once the outline has taken its share on both sides.
        const float room = Width() - 2 * format_.outline;
        // A line of width 250 in a room of 100 counts as ceil(2.5) = 3 lines. An empty line counts
        // as one, and with no positive room each line also counts as one, which avoids dividing by
        // zero. Word boundaries are not considered.
        for (float w : LineWidths(DisplayText(), format_))
            lines += room > 0 && w > room ? static_cast<int>(std::ceil(w / room)) : 1;
        SetSize(Width(), std::ceil(HeightOf(lines, format_) + 2 * format_.outline));
    }
    updatingSize_ = false;
}

void UiTextField::HandleSizeChanged() {
    // Only in this mode does the result depend on the current width: a narrower field wraps into
    // more lines and needs a new height. In Both mode the size comes from the text alone.
    if (autoSize_ == UiAutoSize::Height) UpdateSize();
}

void UiTextField::ApplyProperties(const PropertySet& props) {
    UiObject::ApplyProperties(props);
    updatingSize_ = true;
    // Properties absent from the set keep their present value. The members are written directly
    // instead of through the setters, so the size is worked out once, at the end, from the
    // complete format and text.
    if (props.Has("font")) format_.font = props.GetString("font");
    if (props.Has("fontSize")) format_.size = props.GetInt("fontSize");
    if (props.Has("color")) format_.color = props.GetColor("color");
    if (props.Has("align")) format_.align = props.GetEnum("align", UiAlign::Left);
    if (props.Has("valign")) verticalAlign_ = props.GetEnum("valign", UiVerticalAlign::Top);
    // A size given in the description stands unless the line asks for sizing to the text.
    if (props.Has("autoSize")) {
        autoSize_ = props.GetEnum("autoSize", UiAutoSize::Both);
    } else if (props.Has("size")) {
        // autoSize_ starts as Both, so without this the UpdateSize below would replace the given
        // size with the measured one.
        autoSize_ = UiAutoSize::None;
    }
    if (props.Has("ubb")) ubbEnabled_ = props.GetBool("ubb");
    if (props.Has("stroke")) format_.outline = props.GetFloat("stroke");
    if (props.Has("strokeColor")) format_.outlineColor = props.GetColor("strokeColor");
    if (props.Has("singleLine")) singleLine_ = props.GetBool("singleLine");
    if (props.Has("text")) text_ = props.GetString("text");
    updatingSize_ = false;
    UpdateSize();
}

}  // namespace vornel::ui

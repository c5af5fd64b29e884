/*
 * Keeps a label's title, icon, title colour and font size, and passes each on to the child that
 * shows it. ConstructExtension binds the children by name; the setters work before that too,
 * storing the value and skipping the missing child. Title and icon are read back from the stored
 * copies, colour and font size from the text field when there is one.
 */
#include "platform/uikit/UiLabel.h"

#include "platform/core/Type.h"
#include "platform/uikit/PropertySet.h"
#include "platform/uikit/UiTextField.h"

namespace vornel::ui {

UiLabel::UiLabel(std::string name) : UiComponent(std::move(name)) {}

const TypeInfo* UiLabel::Type() const { return TypeRegistry::Instance().Find<UiLabel>(); }

void UiLabel::SetTitle(const std::string& title) {
    title_ = title;
    ShowTitle(title);
}

// Changes the shown text without touching title_, so a caller can display something other than the
// stored title.
void UiLabel::ShowTitle(const std::string& title) {
    if (auto t = TitleObject()) t->SetText(title);
}

void UiLabel::SetIcon(const std::string& icon) {
    icon_ = icon;
    if (auto i = IconObject()) i->SetIcon(icon);
}

std::shared_ptr<UiTextField> UiLabel::GetTextField() const {
    auto title = TitleObject();
    if (auto field = std::dynamic_pointer_cast<UiTextField>(title)) return field;
    // The title child may itself be a label, so the search goes down through nested labels until
    // it meets a text field or runs out.
    if (auto label = std::dynamic_pointer_cast<UiLabel>(title)) return label->GetTextField();
    return nullptr;
}

Color UiLabel::TitleColor() const {
    auto field = GetTextField();
    return field ? field->TextColor() : titleColor_;
}

void UiLabel::SetTitleColor(const Color& color) {
    // Stored even when a text field exists, because the getter falls back to this value once the
    // field is gone.
    titleColor_ = color;
    if (auto field = GetTextField()) field->SetTextColor(color);
}

std::int32_t UiLabel::TitleFontSize() const {
    auto field = GetTextField();
    return field ? field->FontSize() : titleFontSize_;
}

void UiLabel::SetTitleFontSize(std::int32_t size) {
    titleFontSize_ = size;
    if (auto field = GetTextField()) field->SetFontSize(size);
}

void UiLabel::ConstructExtension() {
    titleObject_ = GetChild("title");
    iconObject_ = GetChild("icon");
    // The skin's own title and icon stand until the label gets its own.
    if (auto t = TitleObject(); t && title_.empty()) title_ = t->Text();
    if (auto i = IconObject(); i && icon_.empty()) icon_ = i->Icon();
}

void UiLabel::ApplyProperties(const PropertySet& props) {
    UiComponent::ApplyProperties(props);
    // Uses the setters rather than the fields, so that bound children are updated as well.
    if (props.Has("title")) SetTitle(props.GetString("title"));
    if (props.Has("titleColor")) SetTitleColor(props.GetColor("titleColor"));
    if (props.Has("titleFontSize")) SetTitleFontSize(props.GetInt("titleFontSize"));
    if (props.Has("icon")) SetIcon(props.GetString("icon"));
}

}  // namespace vornel::ui

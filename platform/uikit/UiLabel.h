#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/uikit/UiComponent.h"

namespace vornel::ui {

class UiTextField;

// A component that shows a title and an icon: its child named "title" (a text field, or any object with a text)
// shows `title`, its child named "icon" (a loader, or any object with an icon) shows `icon`. Without such
// children the label only keeps the values. `text` is the title.
class UiLabel : public UiComponent {
public:
    explicit UiLabel(std::string name = {});
    const TypeInfo* Type() const override;

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    std::string Text() const override { return title_; }
    void SetText(const std::string& text) override { SetTitle(text); }
    std::string Icon() const override { return icon_; }
    void SetIcon(const std::string& icon) override;

    // The title child's colour and font size (black and 12 without a text field title).
    Color TitleColor() const;
    void SetTitleColor(const Color& color);
    std::int32_t TitleFontSize() const;
    void SetTitleFontSize(std::int32_t size);

    // The bound children (none when the skin has none).
    std::shared_ptr<UiObject> TitleObject() const { return titleObject_.Lock(); }
    std::shared_ptr<UiObject> IconObject() const { return iconObject_.Lock(); }
    // The title child when it is a text field (or the title of a nested label).
    std::shared_ptr<UiTextField> GetTextField() const;

protected:
    void ConstructExtension() override;
    void ApplyProperties(const PropertySet& props) override;
    void ShowTitle(const std::string& title);

private:
    std::string title_;
    std::string icon_;
    Color titleColor_ = Color::black;
    std::int32_t titleFontSize_ = 12;
    Ref<UiObject> titleObject_;
    Ref<UiObject> iconObject_;
};

}  // namespace vornel::ui

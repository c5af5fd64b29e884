/*
 * Turns presses and clicks into a sound, a selection change and a page of the controller named
 * "button". HandlePress and SetSelected store their flag and call ShowState, which derives the
 * page from both flags. HandleClick plays the sound before it touches the selection.
 */
#include "platform/uikit/UiButton.h"

#include "platform/core/Type.h"
#include "platform/engine/AudioClip.h"
#include "platform/uikit/PropertySet.h"
#include "platform/uikit/UiConfig.h"
#include "platform/uikit/UiController.h"
#include "platform/uikit/UiEventContext.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiRoot.h"

namespace vornel::ui {

UiButton::UiButton(std::string name) : UiLabel(std::move(name)) { SetOpaque(true); }

const TypeInfo* UiButton::Type() const { return TypeRegistry::Instance().Find<UiButton>(); }

void UiButton::SetSelected(bool selected) {
    // An unchanged value returns early. The onChanged listeners run from HandleClick alone, not
    // from here.
    if (selected == selected_) return;
    selected_ = selected;
    ShowState();
}

void UiButton::SetMode(ButtonMode mode) {
    mode_ = mode;
    if (mode == ButtonMode::Common) SetSelected(false);
}

void UiButton::FireClick() {
    if (IsDisposed()) return;
    UiRoot::Instance()->DeliverClick(SharedAs<UiObject>());
}

UiEventListener& UiButton::OnChanged() { return *OnChangedPtr(); }

std::shared_ptr<UiEventListener> UiButton::OnChangedPtr() {
    if (!onChanged_) onChanged_ = std::make_shared<UiEventListener>("onChanged", SharedAs<UiObject>());
    return onChanged_;
}

void UiButton::RemoveEventListeners() {
    UiLabel::RemoveEventListeners();
    if (onChanged_) onChanged_->Clear();
}

void UiButton::ConstructExtension() {
    UiLabel::ConstructExtension();
    ShowState();
}

void UiButton::ApplyProperties(const PropertySet& props) {
    UiLabel::ApplyProperties(props);
    // The mode comes before the selection because SetMode clears the selection for Common.
    if (props.Has("mode")) SetMode(props.GetEnum("mode", ButtonMode::Common));
    if (props.Has("selected")) SetSelected(props.GetBool("selected"));
    if (props.Has("sound")) soundUrl_ = props.GetString("sound");
}

void UiButton::HandleClick(UiEventContext&) {
    auto clip = sound_;
    // A clip set by code wins over the URL; an address that yields no AudioClip falls through to
    // the global sound.
    if (!clip && !soundUrl_.empty())
        clip = std::dynamic_pointer_cast<AudioClip>(UiPackage::GetItemAssetByURL(soundUrl_));
    if (!clip) clip = UiConfig::buttonSound;
    UiConfig::PlaySound(clip, soundVolumeScale_ * UiConfig::buttonSoundVolumeScale);
    if (!changeStateOnClick_ || mode_ == ButtonMode::Common) return;
    const bool before = selected_;
    if (mode_ == ButtonMode::Check) SetSelected(!selected_);
    if (mode_ == ButtonMode::Radio) SetSelected(true);
    // Clicking a Radio button that is already selected changes nothing, so the listeners stay
    // quiet.
    if (selected_ != before && onChanged_ && !onChanged_->IsEmpty()) onChanged_->Call(Any(selected_));
}

void UiButton::HandlePress(bool down) {
    down_ = down;
    ShowState();
}

void UiButton::ShowState() {
    auto controller = GetController("button");
    if (!controller) return;
    // A selected button stays on "down" after the release, as either flag is enough.
    const std::string page = down_ || selected_ ? "down" : "up";
    if (controller->HasPage(page)) controller->SetSelectedPage(page);
}

}  // namespace vornel::ui

#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UiEnums.h"
#include "platform/uikit/UiLabel.h"

namespace vornel {
class AudioClip;
}

namespace vornel::ui {

// A label that reacts to clicks. A click that reaches the button (see UiObject's click rule) plays its sound (its
// own `sound`, else the global button sound, UiConfig::buttonSound) through the toolkit's sound hook, then, with
// changeStateOnClick, toggles `selected` in Check mode or sets it in Radio mode (the onChanged listeners run when it
// changes). A press shows the page "down" of the button's controller named "button" when it has one; the release
// shows "up" again (or "down" while selected). A button is opaque: its whole rectangle takes touches.
class UiButton : public UiLabel {
public:
    explicit UiButton(std::string name = {});
    const TypeInfo* Type() const override;

    bool Selected() const { return selected_; }
    void SetSelected(bool selected);
    ButtonMode Mode() const { return mode_; }
    void SetMode(ButtonMode mode);
    bool ChangeStateOnClick() const { return changeStateOnClick_; }
    void SetChangeStateOnClick(bool on) { changeStateOnClick_ = on; }
    // The button's own click sound; none: the global button sound.
    std::shared_ptr<AudioClip> Sound() const { return sound_; }
    void SetSound(const std::shared_ptr<AudioClip>& clip) { sound_ = clip; }
    float SoundVolumeScale() const { return soundVolumeScale_; }
    void SetSoundVolumeScale(float scale) { soundVolumeScale_ = scale; }
    // Whether a touch holds the button down now.
    bool IsDown() const { return down_; }

    // A click made by code: the button's click work, then its click listeners (or the first ancestor's with any).
    void FireClick();

    UiEventListener& OnChanged();
    std::shared_ptr<UiEventListener> OnChangedPtr();
    void RemoveEventListeners() override;

protected:
    void ConstructExtension() override;
    void ApplyProperties(const PropertySet& props) override;
    void HandleClick(UiEventContext& context) override;
    void HandlePress(bool down) override;

private:
    void ShowState();

    bool selected_ = false;
    bool down_ = false;
    bool changeStateOnClick_ = true;
    ButtonMode mode_ = ButtonMode::Common;
    std::shared_ptr<AudioClip> sound_;
    std::string soundUrl_;
    float soundVolumeScale_ = 1;
    std::shared_ptr<UiEventListener> onChanged_;
};

}  // namespace vornel::ui

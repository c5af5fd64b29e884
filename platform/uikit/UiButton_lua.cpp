/*
 * Registers the button's type, constructors, properties and click method for reflection, on top of
 * what UiLabel provides.
 */
#include "platform/engine/AudioClip.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/uikit/UiButton.h"

namespace vornel::ui {

void ReflectUiButton() {
    using B = UiButton;
    auto b = TypeBuilder<B>("UiButton");
    b.Base<UiLabel>()
        .Constructor<>()
        .Constructor<std::string>()
        .Property("selected", &B::Selected, &B::SetSelected)
        .Property("mode", &B::Mode, &B::SetMode)
        .Property("changeStateOnClick", &B::ChangeStateOnClick, &B::SetChangeStateOnClick)
        .Property("sound", &B::Sound, &B::SetSound)
        .Property("soundVolumeScale", &B::SoundVolumeScale, &B::SetSoundVolumeScale)
        .Property("isDown", &B::IsDown)
        .Method("FireClick", &B::FireClick);
    // Goes through OnChangedPtr, so the first read creates the listener object and later reads
    // return the same one. The property itself cannot be assigned; handlers are added to the
    // listener it returns.
    reflection::ReadOnly<B, std::shared_ptr<UiEventListener>>(b.Info(), "onChanged",
                                                              [](B& x) { return x.OnChangedPtr(); });
}

}  // namespace vornel::ui

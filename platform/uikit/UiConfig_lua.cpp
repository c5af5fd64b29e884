/*
 * Exposes the UiConfig settings and PlaySound to scripts as static members, without an instance.
 */
#include "platform/engine/AudioClip.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/uikit/UiConfig.h"

namespace vornel::ui {

void ReflectUiConfig() {
    using C = UiConfig;
    auto b = reflection::StaticClass<C>("UiConfig");
    // Fields are bound by address, so scripts and C++ work on the same variables. The hook
    // functions and Reset are not registered here.
    b.StaticField("buttonSound", &C::buttonSound)
        .StaticField("buttonSoundVolumeScale", &C::buttonSoundVolumeScale)
        .StaticField("defaultFont", &C::defaultFont)
        .StaticField("clickDragSensitivity", &C::clickDragSensitivity)
        .StaticField("touchDragSensitivity", &C::touchDragSensitivity);
    // The one-argument form takes the default scale of 1.0 from the C++ declaration.
    reflection::Static<void, std::shared_ptr<AudioClip>>(b.Info(), "PlaySound",
                                                         [](const std::shared_ptr<AudioClip>& c) { C::PlaySound(c); });
    reflection::Static<void, std::shared_ptr<AudioClip>, float>(
        b.Info(), "PlaySound", [](const std::shared_ptr<AudioClip>& c, float v) { C::PlaySound(c, v); });
}

}  // namespace vornel::ui

/*
 * Holds the toolkit's global settings and passes sounds on to a replaceable hook. Playing a sound
 * reads the hook at that moment, so a change applies from the next call.
 */
#include "platform/uikit/UiConfig.h"

#include "platform/engine/AudioClip.h"

namespace vornel::ui {
namespace {

// A function-local static is built on first use, so a hook can be set even during static
// initialisation of another source file.
UiConfig::SoundHook& Hook() {
    static UiConfig::SoundHook hook;
    return hook;
}

}  // namespace

// These starting values are repeated in Reset; change both together.
std::shared_ptr<AudioClip> UiConfig::buttonSound;
float UiConfig::buttonSoundVolumeScale = 1.0f;
std::string UiConfig::defaultFont;
int UiConfig::clickDragSensitivity = 2;
int UiConfig::touchDragSensitivity = 10;

void UiConfig::SetSoundHook(SoundHook hook) { Hook() = std::move(hook); }

bool UiConfig::HasSoundHook() { return static_cast<bool>(Hook()); }

void UiConfig::PlaySound(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (IsNull(clip) || !Hook()) return;
    // A copy: the hook may replace itself.
    auto hook = Hook();
    hook(clip, volumeScale);
}

// Also releases the clip and the hook, so PlaySound does nothing until SetSoundHook is called
// again.
void UiConfig::Reset() {
    buttonSound.reset();
    buttonSoundVolumeScale = 1.0f;
    defaultFont.clear();
    clickDragSensitivity = 2;
    touchDragSensitivity = 10;
    Hook() = nullptr;
}

}  // namespace vornel::ui

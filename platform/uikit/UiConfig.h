#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vornel {
class AudioClip;
}

namespace vornel::ui {

// The toolkit's process-wide settings.
class UiConfig {
public:
    using SoundHook = std::function<void(const std::shared_ptr<AudioClip>& clip, float volumeScale)>;

    // The sound of every button click (UiButton), none for silence.
    static std::shared_ptr<AudioClip> buttonSound;
    static float buttonSoundVolumeScale;
    // The font of text fields that name none.
    static std::string defaultFont;
    // How far (in stage pixels) a touch moves before a drag starts: the mouse, and fingers.
    static int clickDragSensitivity;
    static int touchDragSensitivity;

    // Who plays the toolkit's sounds (the framework's sound layer sets it); none: sounds are skipped.
    static void SetSoundHook(SoundHook hook);
    static bool HasSoundHook();
    // Hands a clip to the sound hook; nothing for a missing clip or hook.
    static void PlaySound(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // Back to the defaults (tests).
    static void Reset();
};

}  // namespace vornel::ui

/*
 * Registers the PlaySoundErrorCode enum by name, with a name and number for each value.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/sound/PlaySoundErrorCode.h"

namespace vornel::fw {

void ReflectPlaySoundErrorCode() {
    // The numbers are typed by hand, so a code added or renumbered in the enum needs the same edit
    // here.
    ReflectEnum<PlaySoundErrorCode>("PlaySoundErrorCode", {{"Unknown", 0},
                                                           {"SoundGroupNotExist", 1},
                                                           {"SoundGroupHasNoAgent", 2},
                                                           {"LoadAssetFailure", 3},
                                                           {"IgnoredDueToLowPriority", 4},
                                                           {"NotAnAudioClip", 5}});
}

}  // namespace vornel::fw

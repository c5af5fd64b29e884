/*
 * Sets up the sound types once per process: the resource types come first, then the clip loaders,
 * then the script descriptions, ending with the component that uses them.
 */
#include "platform/framework/sound/SoundTypes.h"

#include <mutex>

#include "platform/core/TypeBuilder.h"
#include "platform/engine/AudioClip.h"
#include "platform/framework/resource/AssetLoaderRegistry.h"
#include "platform/framework/resource/ResourceTypes.h"
#include "platform/framework/sound/SoundAgent.h"
#include "platform/framework/sound/SoundGroup.h"

namespace vornel::fw {

// Declared here by hand because the definitions sit in other source files; a changed signature
// there must be repeated here.
void ReflectPlaySoundErrorCode();
void ReflectPlaySoundParams();
void ReflectSoundGroup();
void ReflectSoundAgent();
void ReflectPlaySoundSuccessEventArgs();
void ReflectPlaySoundFailureEventArgs();
void ReflectSoundComponent();

void RegisterSoundTypes() {
    // Later calls return without registering anything again. If the lambda throws, the flag stays
    // unset and the next call runs every step from the start.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterResourceTypes();
        // Audio clips load through the resource manager by their extension.
        AssetLoaderRegistry::Register(AudioClip::kWavExtension, [](const std::string& assetName, Bytes bytes) {
            // The cast to Object gives both loaders the same general result type, whichever clip
            // format was read.
            return std::static_pointer_cast<Object>(AudioClip::ReadWav(bytes, assetName));
        });
        AssetLoaderRegistry::Register(AudioClip::kOggExtension, [](const std::string& assetName, Bytes bytes) {
            return std::static_pointer_cast<Object>(AudioClip::ReadOgg(bytes, assetName));
        });
        ReflectPlaySoundErrorCode();
        ReflectPlaySoundParams();
        // A group and its agents name each other: both names exist before either is described.
        TypeBuilder<SoundGroup>("SoundGroup");
        TypeBuilder<SoundAgent>("SoundAgent");
        ReflectSoundGroup();
        ReflectSoundAgent();
        ReflectPlaySoundSuccessEventArgs();
        ReflectPlaySoundFailureEventArgs();
        // Runs last because its method signatures name the params, group and agent types described
        // above.
        ReflectSoundComponent();
    });
}

}  // namespace vornel::fw

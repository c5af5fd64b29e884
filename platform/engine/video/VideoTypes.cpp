#include "platform/engine/video/VideoTypes.h"

#include <mutex>

#include "platform/core/TypeBuilder.h"
#include "platform/engine/render/RenderTypes.h"
#include "platform/engine/video/VideoPlayer.h"

namespace vornel {

void ReflectAudioSource();
void ReflectVideoClip();
void ReflectVideoEvent();
void ReflectVideoPlayer();

void RegisterVideoTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterRenderTypes();  // the player's target texture; the engine's types come with it
        ReflectAudioSource();
        ReflectVideoClip();
        // The player's events name the player: its name exists before they are described.
        TypeBuilder<VideoPlayer>("VideoPlayer");
        ReflectVideoEvent();
        ReflectVideoPlayer();
    });
}

}  // namespace vornel

#include "platform/engine/EngineTypes.h"

#include <mutex>

#include "platform/core/CoreTypes.h"

namespace vornel {

void ReflectApplication();
void ReflectAudioClip();
void ReflectTexture2D();
void ReflectImage();
void ReflectBuiltinResources();
void ReflectComponent();
void ReflectDevice();
void ReflectEngineLog();
void ReflectGraphicsSettings();
void ReflectImmediateGui();
void ReflectInput();
void ReflectJavaBridge();
void ReflectLayerMask();
void ReflectObjectTemplate();
void ReflectPing();
void ReflectPlayerPreferences();
void ReflectRoutine();
void ReflectScene();
void ReflectSceneManager();
void ReflectSceneObject();
void ReflectScreen();
void ReflectShaderVariantCollection();
void ReflectTextAsset();
void ReflectTime();
void ReflectTransform();

void RegisterEngineTypes() {
    // The registry adds members on every call, so the descriptions run once. Member descriptions look up
    // their value types as they are made, so the core types come first; bases come before derived classes.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCoreTypes();
        ReflectEngineLog();
        ReflectApplication();
        ReflectTime();
        ReflectInput();
        ReflectScreen();
        ReflectDevice();
        ReflectGraphicsSettings();
        ReflectPlayerPreferences();
        ReflectLayerMask();
        ReflectRoutine();
        ReflectComponent();
        ReflectTransform();
        ReflectScene();
        ReflectSceneObject();
        ReflectSceneManager();
        ReflectObjectTemplate();
        ReflectTextAsset();
        ReflectAudioClip();
        ReflectTexture2D();
        ReflectImage();
        ReflectShaderVariantCollection();
        ReflectBuiltinResources();
        ReflectImmediateGui();
        ReflectJavaBridge();
        ReflectPing();
    });
}

}  // namespace vornel

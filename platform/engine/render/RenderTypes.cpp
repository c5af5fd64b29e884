/*
 * Runs the reflection functions of the render types once per process, in a fixed order that starts
 * with the engine's own types. Later calls return without doing anything.
 */
#include "platform/engine/render/RenderTypes.h"

#include <mutex>

#include "platform/engine/EngineTypes.h"

namespace vornel {

// These names and signatures must match the definitions exactly, as a mismatch shows up only when
// linking.
void ReflectBounds();
void ReflectShader();
void ReflectMaterial();
void ReflectMaterialPropertyBlock();
void ReflectRenderTexture();
void ReflectRenderer();
void ReflectMeshRenderer();
void ReflectSkinnedMeshRenderer();
void ReflectParticleSystemRenderer();
void ReflectTrailRenderer();
void ReflectLight();
void ReflectParticleSystem();
void ReflectCommandBuffer();
void ReflectGraphics();
void ReflectSceneLighting();
void ReflectStaticBatching();
void ReflectSceneLightmaps();
void ReflectGraphicsDevice();

void RegisterRenderTypes() {
    static std::once_flag once;
    // If a step throws, the flag stays unset and the next call runs the whole list again from the
    // top.
    std::call_once(once, [] {
        // Must come first: ReflectRenderer, for one, names Component as its base.
        RegisterEngineTypes();
        ReflectBounds();
        ReflectShader();
        ReflectMaterial();
        ReflectMaterialPropertyBlock();
        ReflectRenderTexture();
        ReflectRenderer();
        ReflectMeshRenderer();
        ReflectSkinnedMeshRenderer();
        ReflectParticleSystemRenderer();
        ReflectTrailRenderer();
        ReflectLight();
        ReflectParticleSystem();
        ReflectCommandBuffer();
        ReflectGraphics();
        ReflectSceneLighting();
        ReflectStaticBatching();
        ReflectSceneLightmaps();
        ReflectGraphicsDevice();
    });
}

}  // namespace vornel

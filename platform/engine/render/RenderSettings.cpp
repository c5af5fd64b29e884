/*
 * Holds the fog and ambient light values in one Settings record and exposes them through static
 * getters and setters. Every accessor fetches the record again through S(), so no reference to it
 * is held between calls. Setters store what they are given without clamping or checking one value
 * against another.
 */
#include "platform/engine/render/RenderSettings.h"

#include "platform/engine/render/EngineLocal.h"

namespace vornel {
namespace {

// The initialisers are what the getters return until the matching setter runs. Density, start and
// end are kept side by side whatever the mode is, so switching the mode loses none of them.
struct Settings {
    bool fog = false;
    FogMode mode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float density = 0.01f;
    float start = 0;
    float end = 300;
    Color ambient{0.212f, 0.227f, 0.259f, 1.0f};
    float ambientIntensity = 1;
};

// The holder is made on the first call and never deleted, so it stays usable for code that runs
// during static destruction.
Settings& S() {
    static auto* local = new EngineLocal<Settings>;
    return local->Get();
}

}  // namespace

bool RenderSettings::Fog() { return S().fog; }
void RenderSettings::SetFog(bool fog) { S().fog = fog; }
FogMode RenderSettings::GetFogMode() { return S().mode; }
void RenderSettings::SetFogMode(FogMode mode) { S().mode = mode; }
Color RenderSettings::FogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(const Color& color) { S().fogColor = color; }
float RenderSettings::FogDensity() { return S().density; }
void RenderSettings::SetFogDensity(float density) { S().density = density; }
float RenderSettings::FogStartDistance() { return S().start; }
void RenderSettings::SetFogStartDistance(float distance) { S().start = distance; }
float RenderSettings::FogEndDistance() { return S().end; }
void RenderSettings::SetFogEndDistance(float distance) { S().end = distance; }
Color RenderSettings::AmbientLight() { return S().ambient; }
void RenderSettings::SetAmbientLight(const Color& color) { S().ambient = color; }
float RenderSettings::AmbientIntensity() { return S().ambientIntensity; }
void RenderSettings::SetAmbientIntensity(float intensity) { S().ambientIntensity = intensity; }

}  // namespace vornel

/*
 * Holds the fog and ambient-light settings of the running engine in a single Settings record,
 * which the static accessors read and write through S(). Setters store the value exactly as given,
 * with no clamping or cross-checks between fields. Nothing is computed from the settings here;
 * they wait for whoever reads them.
 */
#include "platform/engine/render/SceneLighting.h"

#include "platform/engine/render/EngineLocal.h"

namespace vornel {
namespace {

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

// The EngineLocal is created on first use and never deleted, so it outlives static destruction.
// Accessors fetch the record anew on every call, since it belongs to the running engine.
Settings& S() {
    static auto* local = new EngineLocal<Settings>;
    return local->Get();
}

}  // namespace

bool SceneLighting::Fog() { return S().fog; }
void SceneLighting::SetFog(bool fog) { S().fog = fog; }
FogMode SceneLighting::GetFogMode() { return S().mode; }
void SceneLighting::SetFogMode(FogMode mode) { S().mode = mode; }
Color SceneLighting::FogColor() { return S().fogColor; }
void SceneLighting::SetFogColor(const Color& color) { S().fogColor = color; }
float SceneLighting::FogDensity() { return S().density; }
void SceneLighting::SetFogDensity(float density) { S().density = density; }
float SceneLighting::FogStartDistance() { return S().start; }
void SceneLighting::SetFogStartDistance(float distance) { S().start = distance; }
float SceneLighting::FogEndDistance() { return S().end; }
void SceneLighting::SetFogEndDistance(float distance) { S().end = distance; }
Color SceneLighting::AmbientLight() { return S().ambient; }
void SceneLighting::SetAmbientLight(const Color& color) { S().ambient = color; }
float SceneLighting::AmbientIntensity() { return S().ambientIntensity; }
void SceneLighting::SetAmbientIntensity(float intensity) { S().ambientIntensity = intensity; }

}  // namespace vornel

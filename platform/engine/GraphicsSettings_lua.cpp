/*
 * Describes the rendering settings to the reflection registry as static properties, each pairing a
 * getter with its setter. Access goes through those functions, so a script reaches whichever state
 * is current at that moment.
 */
#include "platform/engine/GraphicsSettings.h"
#include "platform/engine/ReflectionHelpers.h"

namespace vornel {

void ReflectGraphicsSettings() {
    reflection::StaticClass<GraphicsSettings>("GraphicsSettings")
        .StaticProperty("globalMaximumLod", &GraphicsSettings::GlobalMaximumLod, &GraphicsSettings::SetGlobalMaximumLod)
        .StaticProperty("shadowDistance", &GraphicsSettings::ShadowDistance, &GraphicsSettings::SetShadowDistance)
        .StaticProperty("shadowCascades", &GraphicsSettings::ShadowCascades, &GraphicsSettings::SetShadowCascades)
        .StaticProperty("targetFrameRate", &GraphicsSettings::TargetFrameRate, &GraphicsSettings::SetTargetFrameRate);
}

}  // namespace vornel

/*
 * Registers the light enums and the Light component, whose fields are bound directly, so writing
 * one runs no setter.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/render/Light.h"

namespace vornel {

void ReflectLight() {
    // These numbers repeat the enum values in Light.h by hand; a change there must be made here
    // too.
    ReflectEnum<LightType>("LightType", {{"Spot", 0}, {"Directional", 1}, {"Point", 2}, {"Area", 3}});
    ReflectEnum<LightShadows>("LightShadows", {{"None", 0}, {"Hard", 1}, {"Soft", 2}});
    TypeBuilder<Light>("Light")
        .Base<Component>()
        .Constructor<>()
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("cullingMask", &Light::cullingMask);
}

}  // namespace vornel

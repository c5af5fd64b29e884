#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/engine/Component.h"

namespace vornel {

enum class LightType : std::int32_t { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows : std::int32_t { None = 0, Hard = 1, Soft = 2 };

// A light of the scene. Headless, its values are state; pictures of the camera library shade by the first active
// directional light (its forward axis is the direction the light travels).
class Light final : public Component {
public:
    const TypeInfo* Type() const override;

    void OnEnable() override;
    void OnDisable() override;

    // The active and enabled lights of the running engine, in the order they were enabled.
    static std::vector<Light*> ActiveLights();

    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;
    std::int32_t cullingMask = -1;

private:
    bool listed_ = false;
};

}  // namespace vornel

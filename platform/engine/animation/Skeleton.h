#pragma once

#include "platform/core/Color.h"
#include "platform/core/Object.h"

namespace vornel {

// The posed skeleton of a skeletal component: its tint, alpha included (white at setup).
class Skeleton final : public Object {
public:
    const TypeInfo* Type() const override;

    Color color = Color::white;

    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    void SetToSetupPose() { color = Color::white; }
};

}  // namespace vornel

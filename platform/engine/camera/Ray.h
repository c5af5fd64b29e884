#pragma once

#include "platform/core/Vector3.h"

namespace vornel {

// A half-line from an origin along a unit direction (a zero direction stays zero).
struct Ray {
    using IsValueType = void;

    Vector3 origin;
    Vector3 direction = Vector3::forward;

    constexpr Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_.normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    void SetDirection(const Vector3& d) { direction = d.normalized(); }

    friend bool operator==(const Ray& a, const Ray& b) { return a.origin == b.origin && a.direction == b.direction; }
};

}  // namespace vornel

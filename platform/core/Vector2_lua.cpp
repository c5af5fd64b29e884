/*
 * Describes Vector2 to TypeBuilder, pairing each registered name with the C++ member or lambda
 * that serves it. ReflectVector2 fills one builder and then hands it to ReflectVectorOperators.
 */
#include "platform/core/CoreTypes.h"
#include "platform/core/Format.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/VectorOperators.h"
#include "platform/core/Vector2.h"

namespace vornel {

void ReflectVector2() {
    using V = Vector2;
    TypeBuilder<V> b("Vector2");
    // The unary plus turns each captureless lambda into a plain function pointer. The constants
    // are returned by value, so changing a result leaves the shared vector alone. The __mul entry
    // is the component-wise product, with the same numbers as Scale: (2, 3) and (4, 5) give (8,
    // 15).
    b.Constructor<>()
        .Constructor<float, float>()
        .Field("x", &V::x)
        .Field("y", &V::y)
        .Property("magnitude", &V::magnitude)
        .Property("sqrMagnitude", &V::sqrMagnitude)
        .Property("normalized", &V::normalized)
        .Method("Normalize", &V::Normalize)
        .Method("Set", &V::Set)
        .StaticProperty("zero", +[] { return V::zero; })
        .StaticProperty("one", +[] { return V::one; })
        .StaticProperty("up", +[] { return V::up; })
        .StaticProperty("down", +[] { return V::down; })
        .StaticProperty("left", +[] { return V::left; })
        .StaticProperty("right", +[] { return V::right; })
        .Static("Dot", &V::Dot)
        .Static("Distance", &V::Distance)
        .Static("Lerp", &V::Lerp)
        .Static("LerpUnclamped", &V::LerpUnclamped)
        .Static("MoveTowards", &V::MoveTowards)
        .Static("Angle", &V::Angle)
        .Static("SignedAngle", &V::SignedAngle)
        .Static("Reflect", &V::Reflect)
        .Static("Perpendicular", &V::Perpendicular)
        .Static("ClampMagnitude", &V::ClampMagnitude)
        .Static("Scale", &V::Scale)
        .Static("Min", &V::Min)
        .Static("Max", &V::Max)
        .Static("__mul", +[](const V& a, const V& c) { return a * c; });
    ReflectVectorOperators(b);
}

}  // namespace vornel

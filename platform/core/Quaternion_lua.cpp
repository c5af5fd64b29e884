/*
 * Registers the quaternion type with the type registry so that bindings can construct it, read it
 * and call it by name. One chained TypeBuilder expression hands over the constructors, fields,
 * properties, methods and operator entries, and each link adds to the same TypeInfo. Where a C++
 * name is overloaded, a cast picks the one signature the link describes, and links that repeat a
 * name become overloads of one method entry.
 */
#include "platform/core/CoreTypes.h"
#include "platform/core/Format.h"
#include "platform/core/Quaternion.h"
#include "platform/core/TypeBuilder.h"

namespace vornel {

void ReflectQuaternion() {
    using Q = Quaternion;
    // ToAngleAxis takes angle and axis by non-const reference, so both are registered as out
    // parameters and it gets no direct call. The unary + turns a lambda into a plain function
    // pointer, from which Static and StaticProperty can deduce their types.
    TypeBuilder<Q>("Quaternion")
        .Constructor<>()
        .Constructor<float, float, float, float>()
        .Field("x", &Q::x)
        .Field("y", &Q::y)
        .Field("z", &Q::z)
        .Field("w", &Q::w)
        .Property("eulerAngles", &Q::EulerAngles, &Q::SetEulerAngles)
        .Property("normalized", &Q::normalized)
        .Method("Normalize", static_cast<void (Q::*)()>(&Q::Normalize))
        .Method("Set", &Q::Set)
        .Method("ToAngleAxis", &Q::ToAngleAxis)
        .Method("SetFromToRotation", &Q::SetFromToRotation)
        .Method("SetLookRotation", static_cast<void (Q::*)(const Vector3&, const Vector3&)>(&Q::SetLookRotation))
        .Method("SetLookRotation", static_cast<void (Q::*)(const Vector3&)>(&Q::SetLookRotation))
        .StaticProperty("identity", +[] { return Q::identity; })
        .Static("Dot", &Q::Dot)
        .Static("Euler", static_cast<Q (*)(float, float, float)>(&Q::Euler))
        .Static("Euler", static_cast<Q (*)(const Vector3&)>(&Q::Euler))
        .Static("AngleAxis", &Q::AngleAxis)
        .Static("LookRotation", static_cast<Q (*)(const Vector3&, const Vector3&)>(&Q::LookRotation))
        .Static("LookRotation", static_cast<Q (*)(const Vector3&)>(&Q::LookRotation))
        .Static("FromToRotation", &Q::FromToRotation)
        .Static("Inverse", &Q::Inverse)
        .Static("Angle", &Q::Angle)
        .Static("Lerp", &Q::Lerp)
        .Static("LerpUnclamped", &Q::LerpUnclamped)
        .Static("Slerp", &Q::Slerp)
        .Static("SlerpUnclamped", &Q::SlerpUnclamped)
        .Static("RotateTowards", &Q::RotateTowards)
        .Static("__mul", +[](const Q& a, const Q& b) { return a * b; })
        .Static("__mul", +[](const Q& q, const Vector3& v) { return q * v; })
        .Static("__eq", +[](const Q& a, const Q& b) { return a == b; })
        .Static("__tostring", +[](const Q& q) { return FormatValue(Any::Box(q)); });
}

}  // namespace vornel

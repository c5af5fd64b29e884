/*
 * Describes Vector3 to TypeBuilder, first its own members and statics, then whatever
 * ReflectVectorOperators does with the same builder. The names are given as strings, so renaming a
 * C++ member does not change the registered name.
 */
#include "platform/core/CoreTypes.h"
#include "platform/core/Format.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/VectorOperators.h"
#include "platform/core/Vector3.h"

namespace vornel {

void ReflectVector3() {
    using V = Vector3;
    TypeBuilder<V> b("Vector3");
    // The two- and three-number constructors are listed apart because a C++ default argument is
    // not part of a signature. Lambdas with a leading plus become function pointers and return the
    // constants by value. SmoothDamp is the one static here that takes a non-const reference,
    // through which it writes the new velocity.
    b.Constructor<>()
        .Constructor<float, float>()
        .Constructor<float, float, float>()
        .Field("x", &V::x)
        .Field("y", &V::y)
        .Field("z", &V::z)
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
        .StaticProperty("forward", +[] { return V::forward; })
        .StaticProperty("back", +[] { return V::back; })
        .Static("Dot", &V::Dot)
        .Static("Cross", &V::Cross)
        .Static("Magnitude", &V::Magnitude)
        .Static("SqrMagnitude", &V::SqrMagnitude)
        .Static("Distance", &V::Distance)
        .Static("Lerp", &V::Lerp)
        .Static("LerpUnclamped", &V::LerpUnclamped)
        .Static("MoveTowards", &V::MoveTowards)
        .Static("SmoothDamp", &V::SmoothDamp)
        .Static("Angle", &V::Angle)
        .Static("SignedAngle", &V::SignedAngle)
        .Static("Project", &V::Project)
        .Static("ProjectOnPlane", &V::ProjectOnPlane)
        .Static("Reflect", &V::Reflect)
        .Static("ClampMagnitude", &V::ClampMagnitude)
        .Static("Scale", &V::Scale)
        .Static("Min", &V::Min)
        .Static("Max", &V::Max);
    ReflectVectorOperators(b);
}

}  // namespace vornel

/*
 * Describes Vector4 for reflection under the name "Vector4", in one chain on a single builder, and
 * then hands that builder on for the operators shared by the vector types.
 */
#include "platform/core/CoreTypes.h"
#include "platform/core/Format.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/VectorOperators.h"
#include "platform/core/Vector4.h"

namespace vornel {

void ReflectVector4() {
    using V = Vector4;
    TypeBuilder<V> b("Vector4");
    // The constructors take zero, two, three or four floats; there is none for a single float.
    // Further down, zero and one are static values, not functions, so small lambdas turned into
    // function pointers serve as their getters.
    b.Constructor<>()
        .Constructor<float, float>()
        .Constructor<float, float, float>()
        .Constructor<float, float, float, float>()
        .Field("x", &V::x)
        .Field("y", &V::y)
        .Field("z", &V::z)
        .Field("w", &V::w)
        .Property("magnitude", &V::magnitude)
        .Property("sqrMagnitude", &V::sqrMagnitude)
        .Property("normalized", &V::normalized)
        .Method("Normalize", &V::Normalize)
        .Method("Set", &V::Set)
        .StaticProperty("zero", +[] { return V::zero; })
        .StaticProperty("one", +[] { return V::one; })
        .Static("Dot", &V::Dot)
        .Static("Distance", &V::Distance)
        .Static("Lerp", &V::Lerp)
        .Static("LerpUnclamped", &V::LerpUnclamped)
        .Static("MoveTowards", &V::MoveTowards)
        .Static("Project", &V::Project)
        .Static("Scale", &V::Scale)
        .Static("Min", &V::Min)
        .Static("Max", &V::Max);
    ReflectVectorOperators(b);
}

}  // namespace vornel

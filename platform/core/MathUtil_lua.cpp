/*
 * Registers the scalar helpers and constants of MathUtil under script-visible names. It is one
 * chain of calls on a single builder, and it adds no arithmetic of its own.
 */
#include "platform/core/CoreTypes.h"
#include "platform/core/MathUtil.h"
#include "platform/core/TypeBuilder.h"

namespace vornel {

void ReflectMathUtil() {
    using M = MathUtil;
    // Clamp and SmoothDamp are overloaded, so each needs a cast to pick one signature; both
    // versions are registered under the same name. The constants are exposed through captureless
    // lambdas, which the unary plus turns into plain function pointers. A changed signature in
    // MathUtil must be matched in its cast here.
    TypeBuilder<M>("MathUtil")
        .StaticProperty("PI", +[] { return M::PI; })
        .StaticProperty("Deg2Rad", +[] { return M::Deg2Rad; })
        .StaticProperty("Rad2Deg", +[] { return M::Rad2Deg; })
        .StaticProperty("Infinity", +[] { return M::Infinity; })
        .StaticProperty("NegativeInfinity", +[] { return M::NegativeInfinity; })
        .StaticProperty("Epsilon", +[] { return M::Epsilon; })
        .Static("Clamp", static_cast<float (*)(float, float, float)>(&M::Clamp))
        .Static("Clamp", static_cast<int (*)(int, int, int)>(&M::Clamp))
        .Static("Clamp01", &M::Clamp01)
        .Static("Lerp", &M::Lerp)
        .Static("LerpUnclamped", &M::LerpUnclamped)
        .Static("InverseLerp", &M::InverseLerp)
        .Static("Sign", &M::Sign)
        .Static("Approximately", &M::Approximately)
        .Static("Repeat", &M::Repeat)
        .Static("PingPong", &M::PingPong)
        .Static("MoveTowards", &M::MoveTowards)
        .Static("DeltaAngle", &M::DeltaAngle)
        .Static("LerpAngle", &M::LerpAngle)
        .Static("MoveTowardsAngle", &M::MoveTowardsAngle)
        .Static("SmoothDamp", static_cast<float (*)(float, float, float&, float, float, float)>(&M::SmoothDamp))
        .Static("SmoothDamp", static_cast<float (*)(float, float, float&, float, float)>(&M::SmoothDamp));
}

}  // namespace vornel

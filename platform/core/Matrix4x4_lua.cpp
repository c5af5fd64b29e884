/*
 * Registers Matrix4x4 with the type builder: constructors, the sixteen cells, then members, static
 * functions and operators. The calls share one builder, and the operators are wrapped in lambdas
 * that forward to the C++ ones.
 */
#include "platform/core/CoreTypes.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/TypeBuilder.h"

namespace vornel {

void ReflectMatrix4x4() {
    using M = Matrix4x4;
    TypeBuilder<M> builder("Matrix4x4");
    // Without arguments the matrix is all zeros, not identity; the other form takes four columns.
    builder.Constructor<>().Constructor<Vector4, Vector4, Vector4, Vector4>();
    // Listed row by row for reading, unlike the column-by-column storage. Each name is paired with
    // its member pointer, so the order cannot mix up cells.
    const std::pair<const char*, float M::*> cells[] = {
        {"m00", &M::m00}, {"m01", &M::m01}, {"m02", &M::m02}, {"m03", &M::m03},
        {"m10", &M::m10}, {"m11", &M::m11}, {"m12", &M::m12}, {"m13", &M::m13},
        {"m20", &M::m20}, {"m21", &M::m21}, {"m22", &M::m22}, {"m23", &M::m23},
        {"m30", &M::m30}, {"m31", &M::m31}, {"m32", &M::m32}, {"m33", &M::m33},
    };
    for (const auto& [name, cell] : cells) builder.Field(name, cell);
    // determinant, inverse and transpose are registered as properties although they are C++
    // methods. The two __mul entries differ in their right operand: matrix or vector.
    builder.Property("determinant", &M::determinant)
        .Property("inverse", &M::inverse)
        .Property("transpose", &M::transpose)
        .Property("isIdentity", &M::isIdentity)
        .Method("Get", &M::Get)
        .Method("Set", &M::Set)
        .Method("GetColumn", &M::GetColumn)
        .Method("GetRow", &M::GetRow)
        .Method("SetColumn", &M::SetColumn)
        .Method("SetRow", &M::SetRow)
        .Method("GetPosition", &M::GetPosition)
        .Method("MultiplyPoint", &M::MultiplyPoint)
        .Method("MultiplyPoint3x4", &M::MultiplyPoint3x4)
        .Method("MultiplyVector", &M::MultiplyVector)
        .StaticProperty("identity", +[] { return M::identity; })
        .StaticProperty("zero", +[] { return M::zero; })
        .Static("TRS", &M::TRS)
        .Static("Translate", &M::Translate)
        .Static("Rotate", &M::Rotate)
        .Static("Scale", &M::Scale)
        .Static("Inverse", &M::Inverse)
        .Static("Transpose", &M::Transpose)
        .Static("__mul", +[](const M& a, const M& b) { return a * b; })
        .Static("__mul", +[](const M& m, const Vector4& v) { return m * v; })
        .Static("__eq", +[](const M& a, const M& b) { return a == b; });
}

}  // namespace vornel

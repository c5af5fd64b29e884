/*
 * Describes the rectangle type to the type registry in one TypeBuilder chain, covering its
 * constructors, fields, derived edges and points, hit tests and operator entries.
 */
#include "platform/core/CoreTypes.h"
#include "platform/core/Format.h"
#include "platform/core/Rect.h"
#include "platform/core/TypeBuilder.h"

namespace vornel {

void ReflectRect() {
    using R = Rect;
    // Properties given without a setter are read-only, so edges and size change through x, y,
    // width and height. Among the properties only center has a setter, which moves the corner and
    // keeps the size.
    TypeBuilder<R>("Rect")
        .Constructor<>()
        .Constructor<float, float, float, float>()
        .Constructor<Vector2, Vector2>()
        .Field("x", &R::x)
        .Field("y", &R::y)
        .Field("width", &R::width)
        .Field("height", &R::height)
        .Property("xMin", &R::xMin)
        .Property("yMin", &R::yMin)
        .Property("xMax", &R::xMax)
        .Property("yMax", &R::yMax)
        .Property("position", &R::position)
        .Property("size", &R::size)
        .Property("min", &R::min)
        .Property("max", &R::max)
        .Property("center", &R::center, &R::SetCenter)
        .Method("Contains", &R::Contains)
        .Method("Overlaps", static_cast<bool (R::*)(const R&) const>(&R::Overlaps))
        .Method("Overlaps", static_cast<bool (R::*)(const R&, bool) const>(&R::Overlaps))
        .StaticProperty("zero", +[] { return R::zero; })
        .Static("MinMaxRect", &R::MinMaxRect)
        .Static("__eq", +[](const R& x, const R& y) { return x == y; })
        .Static("__tostring", +[](const R& x) { return FormatValue(Any::Box(x)); });
}

}  // namespace vornel

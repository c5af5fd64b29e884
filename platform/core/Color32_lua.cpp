/*
 * Registers Color32 for scripts: fields, conversions and interpolation go in directly, while
 * equality and text form become statics under Lua's metamethod names.
 */
#include "platform/core/Color32.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Format.h"
#include "platform/core/TypeBuilder.h"

namespace vornel {

void ReflectColor32() {
    using C = Color32;
    // The unary plus turns a captureless lambda into a plain function pointer, the same form of
    // argument as &C::Lerp.
    TypeBuilder<C>("Color32")
        .Constructor<>()
        .Constructor<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>()
        .Field("r", &C::r)
        .Field("g", &C::g)
        .Field("b", &C::b)
        .Field("a", &C::a)
        .Method("ToColor", &C::ToColor)
        .Method("ToHtmlRGBA", &C::ToHtmlRGBA)
        .Method("ToHtmlRGB", &C::ToHtmlRGB)
        .Static("FromColor", &C::FromColor)
        .Static("Lerp", &C::Lerp)
        .Static("LerpUnclamped", &C::LerpUnclamped)
        .Static("__eq", +[](const C& x, const C& y) { return x == y; })
        .Static("__tostring", +[](const C& x) { return FormatValue(Any::Box(x)); });
}

}  // namespace vornel

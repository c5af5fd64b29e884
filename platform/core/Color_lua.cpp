/*
 * Registers Color for scripts, with its channels as fields, its derived values and constants as
 * properties, and its operators as statics under Lua's metamethod names.
 */
#include "platform/core/Color.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Format.h"
#include "platform/core/TypeBuilder.h"

namespace vornel {

// Should be reached through RegisterCoreTypes, whose once flag keeps the overloads below from
// being added twice.
void ReflectColor() {
    using C = Color;
    // Lua uses the same __mul whichever operand is the colour, so it is registered for colour by
    // colour, colour by number and number by colour. The constant getters return by value, so
    // changing a field of the result leaves the C++ constant as it was.
    TypeBuilder<C>("Color")
        .Constructor<>()
        .Constructor<float, float, float>()
        .Constructor<float, float, float, float>()
        .Field("r", &C::r)
        .Field("g", &C::g)
        .Field("b", &C::b)
        .Field("a", &C::a)
        .Property("grayscale", &C::grayscale)
        .Property("maxColorComponent", &C::maxColorComponent)
        .Method("ToHtmlRGBA", &C::ToHtmlRGBA)
        .Method("ToHtmlRGB", &C::ToHtmlRGB)
        .StaticProperty("white", +[] { return C::white; })
        .StaticProperty("black", +[] { return C::black; })
        .StaticProperty("red", +[] { return C::red; })
        .StaticProperty("green", +[] { return C::green; })
        .StaticProperty("blue", +[] { return C::blue; })
        .StaticProperty("yellow", +[] { return C::yellow; })
        .StaticProperty("clear", +[] { return C::clear; })
        .StaticProperty("gray", +[] { return C::gray; })
        .StaticProperty("grey", +[] { return C::grey; })
        .StaticProperty("cyan", +[] { return C::cyan; })
        .StaticProperty("magenta", +[] { return C::magenta; })
        .Static("Lerp", &C::Lerp)
        .Static("LerpUnclamped", &C::LerpUnclamped)
        .Static("__add", +[](const C& x, const C& y) { return x + y; })
        .Static("__sub", +[](const C& x, const C& y) { return x - y; })
        .Static("__mul", +[](const C& x, const C& y) { return x * y; })
        .Static("__mul", +[](const C& x, float d) { return x * d; })
        .Static("__mul", +[](float d, const C& x) { return x * d; })
        .Static("__div", +[](const C& x, float d) { return x / d; })
        .Static("__eq", +[](const C& x, const C& y) { return x == y; })
        .Static("__tostring", +[](const C& x) { return FormatValue(Any::Box(x)); });
}

}  // namespace vornel

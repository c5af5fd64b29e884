#pragma once

#include "platform/core/Format.h"
#include "platform/core/TypeBuilder.h"

namespace vornel {

// The operators every vector type shares, described as statics named after the Lua metamethods.
template <class V>
void ReflectVectorOperators(TypeBuilder<V>& b) {
    b.Static("__add", +[](const V& a, const V& c) { return a + c; })
        .Static("__sub", +[](const V& a, const V& c) { return a - c; })
        .Static("__mul", +[](const V& a, float d) { return a * d; })
        .Static("__mul", +[](float d, const V& a) { return a * d; })
        .Static("__div", +[](const V& a, float d) { return a / d; })
        .Static("__unm", +[](const V& a) { return -a; })
        .Static("__eq", +[](const V& a, const V& c) { return a == c; })
        .Static("__tostring", +[](const V& a) { return FormatValue(Any::Box(a)); });
}

}  // namespace vornel

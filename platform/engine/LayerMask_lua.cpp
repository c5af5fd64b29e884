/*
 * Registers LayerMask as a value with its bits and Contains test, plus the static name functions,
 * which work on the process-wide name table.
 */
#include "platform/engine/LayerMask.h"
#include "platform/engine/ReflectionHelpers.h"

namespace vornel {

void ReflectLayerMask() {
    TypeBuilder<LayerMask>("LayerMask")
        .Constructor<>()
        .Field("value", &LayerMask::value)
        .Method("Contains", &LayerMask::Contains)
        .Static("NameToLayer", &LayerMask::NameToLayer)
        .Static("LayerToName", &LayerMask::LayerToName)
        .Static("SetLayerName", &LayerMask::SetLayerName);
}

}  // namespace vornel

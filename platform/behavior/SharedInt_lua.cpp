/*
 * Describes the 32-bit integer kind for scripts, under its kKind name.
 */
#include "platform/behavior/SharedInt.h"

namespace vornel::bt {

void ReflectSharedInt() { ReflectSharedValue<SharedInt>(); }

}  // namespace vornel::bt

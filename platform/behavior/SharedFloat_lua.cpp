/*
 * Describes the float kind for scripts, using the template common to all kinds.
 */
#include "platform/behavior/SharedFloat.h"

namespace vornel::bt {

void ReflectSharedFloat() { ReflectSharedValue<SharedFloat>(); }

}  // namespace vornel::bt

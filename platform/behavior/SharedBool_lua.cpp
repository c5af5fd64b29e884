/*
 * Describes the bool kind for scripts; setting Value to none clears it.
 */
#include "platform/behavior/SharedBool.h"

namespace vornel::bt {

void ReflectSharedBool() { ReflectSharedValue<SharedBool>(); }

}  // namespace vornel::bt

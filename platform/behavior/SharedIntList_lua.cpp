/*
 * Describes the integer list kind for scripts, whose Value can be replaced whole.
 */
#include "platform/behavior/SharedIntList.h"

namespace vornel::bt {

void ReflectSharedIntList() { ReflectSharedValue<SharedIntList>(); }

}  // namespace vornel::bt

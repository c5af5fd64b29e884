/*
 * Describes the text list kind for scripts, with SharedVariable as its base.
 */
#include "platform/behavior/SharedStringList.h"

namespace vornel::bt {

void ReflectSharedStringList() { ReflectSharedValue<SharedStringList>(); }

}  // namespace vornel::bt

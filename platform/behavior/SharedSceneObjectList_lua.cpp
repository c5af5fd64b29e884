/*
 * Describes the kind holding a list of object references for scripts.
 */
#include "platform/behavior/SharedSceneObjectList.h"

namespace vornel::bt {

void ReflectSharedSceneObjectList() { ReflectSharedValue<SharedSceneObjectList>(); }

}  // namespace vornel::bt

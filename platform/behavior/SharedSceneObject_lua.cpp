/*
 * Describes the scene object kind for scripts; its Value is a non-owning reference.
 */
#include "platform/behavior/SharedSceneObject.h"

namespace vornel::bt {

void ReflectSharedSceneObject() { ReflectSharedValue<SharedSceneObject>(); }

}  // namespace vornel::bt

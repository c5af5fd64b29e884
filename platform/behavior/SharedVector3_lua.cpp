#include "platform/behavior/SharedVector3.h"

namespace vornel::bt {

void ReflectSharedVector3() { ReflectSharedValue<SharedVector3>(); }

}  // namespace vornel::bt

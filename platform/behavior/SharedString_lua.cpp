/*
 * Describes the text kind for scripts, constructible empty or from a text.
 */
#include "platform/behavior/SharedString.h"

namespace vornel::bt {

void ReflectSharedString() { ReflectSharedValue<SharedString>(); }

}  // namespace vornel::bt

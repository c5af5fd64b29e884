#include "tools/vornel/RuntimeTypes.h"

#include "src/app/boot/BootTypes.h"

namespace vornel::tools {

void RegisterRuntimeTypes() { game::RegisterBootTypes(); }

}  // namespace vornel::tools

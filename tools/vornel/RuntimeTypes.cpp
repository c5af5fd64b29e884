#include "tools/vornel/RuntimeTypes.h"

#include "src/app/AppTypes.h"

namespace vornel::tools {

void RegisterRuntimeTypes() { game::RegisterAppTypes(); }

}  // namespace vornel::tools

#include "tools/vornel/RuntimeTypes.h"

#include "src/app/boot/BootTypes.h"
#include "src/combat/CombatTypes.h"

namespace vornel::tools {

void RegisterRuntimeTypes() {
    game::RegisterBootTypes();
    game::RegisterCombatTypes();
}

}  // namespace vornel::tools

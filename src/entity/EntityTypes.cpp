/*
 * Registers the entity types once; the flag is set first, so nested calls return immediately.
 */
#include "src/entity/EntityTypes.h"

#include "src/app/AppTypes.h"

namespace vornel::game {

void ReflectEntityData();

void RegisterEntityTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterAppTypes();
    ReflectEntityData();
}

}  // namespace vornel::game

#include "src/util/UtilTypes.h"

namespace vornel::game {

void ReflectMathUtillty();

void RegisterUtilTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    ReflectMathUtillty();
}

}  // namespace vornel::game

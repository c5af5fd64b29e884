/*
 * Gives scripts the skill result kinds by name.
 */
#include "platform/core/TypeBuilder.h"
#include "src/combat/ResultType.h"

namespace vornel::game {

void ReflectResultType() {
    // These pairs repeat the enum by hand, so change both together.
    ReflectEnum<ResultType>("ResultType",
                            {{"Damage", 0}, {"Anger", 1}, {"State", 2}, {"BuffAddOrRemove", 3}, {"BuffResult", 4}});
}

}  // namespace vornel::game

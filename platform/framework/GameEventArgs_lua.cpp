/*
 * Describes the event record base to reflection with Id and no constructor, as the class is
 * abstract.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

void ReflectGameEventArgs() {
    TypeBuilder<GameEventArgs>("GameEventArgs").Method("Id", &GameEventArgs::Id);
}

}  // namespace vornel::fw

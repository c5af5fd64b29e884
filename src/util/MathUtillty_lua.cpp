/*
 * Registers four numeric helpers with reflection as statics; the character set builder and the
 * seeded generator are not among them.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/Transform.h"
#include "src/util/MathUtillty.h"

namespace vornel::game {

void ReflectMathUtillty() {
    TypeBuilder<MathUtillty>("MathUtillty")
        .Static("GetSizeString", &MathUtillty::GetSizeString)
        .Static("GetDirectionPoint", &MathUtillty::GetDirectionPoint)
        .Static("GetDirectionDistance", &MathUtillty::GetDirectionDistance)
        .Static("GetRandomString", &MathUtillty::GetRandomString);
}

}  // namespace vornel::game

#include "platform/core/TypeBuilder.h"
#include "src/util/MathUtillty.h"

namespace vornel::game {

void ReflectMathUtillty() { TypeBuilder<MathUtillty>("MathUtillty").Static("GetSizeString", &MathUtillty::GetSizeString); }

}  // namespace vornel::game

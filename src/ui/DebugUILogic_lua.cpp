/*
 * Registers the debug form's class under UINativeLogic, with a default constructor, and looks its
 * type up.
 */
#include "platform/core/TypeBuilder.h"
#include "src/ui/DebugUILogic.h"

namespace vornel::game {

const TypeInfo* DebugUILogic::Type() const { return TypeRegistry::Instance().Find<DebugUILogic>(); }

void ReflectDebugUILogic() { TypeBuilder<DebugUILogic>("DebugUILogic").Base<UINativeLogic>().Constructor<>(); }

}  // namespace vornel::game

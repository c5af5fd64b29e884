/*
 * Registers UIModelLogic under its EntityLogic base with a default constructor; Type() looks that
 * entry up.
 */
#include "platform/core/TypeBuilder.h"
#include "src/ui/UIModelLogic.h"

namespace vornel::game {

const TypeInfo* UIModelLogic::Type() const { return TypeRegistry::Instance().Find<UIModelLogic>(); }

void ReflectUIModelLogic() { TypeBuilder<UIModelLogic>("UIModelLogic").Base<fw::EntityLogic>().Constructor<>(); }

}  // namespace vornel::game

#include "platform/core/TypeBuilder.h"
#include "src/ui/UILogic.h"

namespace vornel::game {

const TypeInfo* UILogic::Type() const { return TypeRegistry::Instance().Find<UILogic>(); }

void ReflectUILogic() { TypeBuilder<UILogic>("UILogic").Base<fw::UIFormLogic>().Constructor<>(); }

}  // namespace vornel::game

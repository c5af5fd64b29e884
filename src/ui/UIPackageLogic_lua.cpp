/*
 * Registers the form logic that adds no behaviour, with the framework's form logic as its base.
 */
#include "platform/core/TypeBuilder.h"
#include "src/ui/UIPackageLogic.h"

namespace vornel::game {

const TypeInfo* UIPackageLogic::Type() const { return TypeRegistry::Instance().Find<UIPackageLogic>(); }

void ReflectUIPackageLogic() { TypeBuilder<UIPackageLogic>("UIPackageLogic").Base<fw::UIFormLogic>().Constructor<>(); }

}  // namespace vornel::game

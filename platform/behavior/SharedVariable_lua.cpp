/*
 * Describes the base SharedVariable for scripts, so that code which does not know a variable's
 * kind can still read, set, copy and clone it.
 */
#include "platform/behavior/SharedVariable.h"

#include "platform/core/TypeBuilder.h"
#include "platform/engine/ReflectionHelpers.h"

namespace vornel::bt {

void ReflectSharedVariable() {
    using Ptr = std::shared_ptr<SharedVariable>;
    auto b = TypeBuilder<SharedVariable>("SharedVariable");
    b.Property("Name", &SharedVariable::Name, &SharedVariable::SetName)
        .Property("KindName", &SharedVariable::KindName)
        .Method("HasValue", &SharedVariable::HasValue)
        .Method("GetValue", &SharedVariable::GetValue)
        .Method("SetValue", &SharedVariable::SetValue)
        .Method("Clone", &SharedVariable::Clone)
        .Method("ToString", &SharedVariable::ToString);
    TypeInfo& info = b.Info();
    // Value is the property form of GetValue and SetValue, so a variable without a value reads as
    // none here.
    reflection::Property<SharedVariable, Any>(
        info, "Value", [](SharedVariable& v) { return v.GetValue(); },
        [](SharedVariable& v, const Any& value) { v.SetValue(value); });
    // A null `other` gives false before it is dereferenced.
    reflection::Method<SharedVariable, bool, Ptr>(
        info, "CopyFrom", [](SharedVariable& v, const Ptr& other) { return other && v.CopyFrom(*other); });
}

}  // namespace vornel::bt

/*
 * Holds what all variable kinds have in common: type lookup by dynamic class, copying by way of
 * Any, and a text form.
 */
#include "platform/behavior/SharedVariable.h"

#include <typeinfo>

#include "platform/core/Type.h"

namespace vornel::bt {

const TypeInfo* SharedVariable::Type() const {
    auto& registry = TypeRegistry::Instance();
    if (const TypeInfo* t = registry.Find(typeid(*this))) return t;
    return registry.Find<SharedVariable>();
}

// A source without a value hands over none, which clears this variable and still counts as
// success.
bool SharedVariable::CopyFrom(const SharedVariable& other) {
    try {
        SetValue(other.GetValue());
        return true;
    } catch (const AnyError&) {
        return false;
    }
}

bool SharedVariable::IsSameKind(const SharedVariable& other) const { return typeid(*this) == typeid(other); }

std::string SharedVariable::ToString() const {
    return KindName() + " " + name_ + " = " + (HasValue() ? GetValue().ToString() : std::string("none"));
}

}  // namespace vornel::bt

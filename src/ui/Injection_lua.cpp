/*
 * Describes the pair of Lua variable and child path to the type registry, where Type finds it.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/ContainerConvert.h"
#include "src/ui/Injection.h"
#include "src/ui/UIInjection.h"

namespace vornel::game {

const TypeInfo* Injection::Type() const { return TypeRegistry::Instance().Find<Injection>(); }

void ReflectInjection() {
    using I = Injection;
    // Both constructors are offered: an empty pair to fill through the fields, or a complete one.
    TypeBuilder<I>("Injection")
        .Constructor<>()
        .Constructor<std::string, std::string>()
        .Field("VariableName", &I::VariableName)
        .Field("ComponentName", &I::ComponentName);
}

}  // namespace vornel::game

/*
 * Describes the global variable set to scripts. Instance is a static property, so a script starts
 * there and calls the other methods on the object it gets.
 */
#include "platform/behavior/GlobalVariables.h"

#include "platform/core/TypeBuilder.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel::bt {

void ReflectGlobalVariables() {
    using Ptr = std::shared_ptr<SharedVariable>;
    using G = GlobalVariables;
    auto b = TypeBuilder<G>("GlobalVariables");
    b.StaticProperty("Instance", &G::Instance).Method("GetAllVariables", &G::GetAllVariables);
    TypeInfo& info = b.Info();
    reflection::Method<G, Ptr, std::string>(info, "GetVariable",
                                           [](G& g, const std::string& name) { return g.GetVariable(name); });
    reflection::Method<G, bool, std::string, Ptr>(
        info, "SetVariable", [](G& g, const std::string& name, const Ptr& v) { return g.SetVariable(name, v); });
    // The value travels as an untyped Any, so the caller need not build a SharedVariable first.
    reflection::Method<G, bool, std::string, Any>(
        info, "SetVariableValue", [](G& g, const std::string& name, const Any& v) { return g.SetVariableValue(name, v); });
}

}  // namespace vornel::bt

/*
 * Exposes the built-in resource loader for reflection as a static class with one function; the
 * lambda selects the untyped Load among the overloads.
 */
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ReflectionHelpers.h"

namespace vornel {

void ReflectBuiltinResources() {
    TypeInfo& info = reflection::StaticClass<BuiltinResources>("BuiltinResources").Info();
    reflection::Static<std::shared_ptr<Object>, std::string>(info, "Load",
                                                             [](const std::string& n) { return BuiltinResources::Load(n); });
}

}  // namespace vornel

/*
 * Registers UIInjection for scripts with an empty and a three-argument constructor and its three
 * fields. The two JSON conversions are not part of this registration.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/ContainerConvert.h"
#include "src/ui/UIInjection.h"

namespace vornel::game {

const TypeInfo* UIInjection::Type() const { return TypeRegistry::Instance().Find<UIInjection>(); }

void ReflectUIInjection() {
    using I = UIInjection;
    TypeBuilder<I>("UIInjection")
        .Constructor<>()
        .Constructor<std::string, std::string, std::vector<std::shared_ptr<Injection>>>()
        .Field("WindowName", &I::WindowName)
        .Field("ComponentName", &I::ComponentName)
        .Field("injections", &I::injections);
}

}  // namespace vornel::game

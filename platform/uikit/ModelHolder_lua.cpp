/*
 * Registers the model holder on top of its DisplayObject base, with its target and stencil
 * properties and two ways to construct it.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/SceneObject.h"
#include "platform/uikit/ModelHolder.h"

namespace vornel::ui {

void ReflectModelHolder() {
    using M = ModelHolder;
    auto b = TypeBuilder<M>("ModelHolder");
    b.Base<DisplayObject>()
        .Constructor<>()
        .Property("target", &M::Target, &M::SetTarget)
        .Property("supportStencil", &M::SupportStencil, &M::SetSupportStencil)
        .Static("Create", &M::Create);
    // Constructing with a scene object goes through Create, as the C++ constructor takes a name
    // instead.
    b.Info().AddConstructor({{ParamOf<std::shared_ptr<SceneObject>>()}, [](std::span<Any> args) {
                                 return Any(M::Create(AnyConvert<std::shared_ptr<SceneObject>>::From(args[0])));
                             }});
}

}  // namespace vornel::ui

/*
 * Publishes both forms of Combine under one script name, told apart by their argument types.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/StaticBatching.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {

void ReflectStaticBatching() {
    using Obj = std::shared_ptr<SceneObject>;
    auto b = reflection::StaticClass<StaticBatching>("StaticBatching");
    TypeInfo& info = b.Info();
    // Lambdas pick the C++ overload by their call, since the bare address of an overloaded
    // function would be ambiguous here.
    reflection::Static<std::int32_t, Obj>(info, "Combine",
                                          [](const Obj& root) { return StaticBatching::Combine(root); });
    reflection::Static<std::int32_t, lua::Array<Obj>, Obj>(
        info, "Combine",
        [](const lua::Array<Obj>& objects, const Obj& root) { return StaticBatching::Combine(objects, root); });
}

}  // namespace vornel

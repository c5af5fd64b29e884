/*
 * Registers the template type so that scripts can load a template by asset name and instantiate
 * it.
 */
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace vornel {

void ReflectObjectTemplate() {
    using ObjectPtr = std::shared_ptr<SceneObject>;
    auto b = TypeBuilder<ObjectTemplate>("ObjectTemplate");
    b.Property("name", &ObjectTemplate::Name).Static("Load", &ObjectTemplate::Load);
    // Instantiate is registered twice, without and with a parent, because a C++ default argument
    // is not visible to the registry.
    reflection::Method<ObjectTemplate, ObjectPtr>(b.Info(), "Instantiate",
                                                  [](ObjectTemplate& t) { return t.Instantiate(); });
    reflection::Method<ObjectTemplate, ObjectPtr, std::shared_ptr<Transform>>(
        b.Info(), "Instantiate", [](ObjectTemplate& t, const std::shared_ptr<Transform>& p) { return t.Instantiate(p); });
}

}  // namespace vornel

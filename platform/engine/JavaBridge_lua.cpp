/*
 * Registers JavaObject for reflection, with its class name, float fields and CallObject.
 */
#include "platform/engine/JavaBridge.h"
#include "platform/engine/ReflectionHelpers.h"

namespace vornel {

void ReflectJavaBridge() {
    auto b = TypeBuilder<JavaObject>("JavaObject");
    b.Property("className", &JavaObject::ClassName)
        .Method("GetFloat", &JavaObject::GetFloat)
        .Method("SetFloat", &JavaObject::SetFloat);
    // A lambda is used because a member pointer would not carry the default for args; reflected
    // calls pass a method name only.
    reflection::Method<JavaObject, std::shared_ptr<JavaObject>, std::string>(
        b.Info(), "CallObject", [](JavaObject& o, const std::string& m) { return o.CallObject(m); });
}

}  // namespace vornel

/*
 * Registers SceneObject with the reflection system so that its members can be reached by name.
 * Members that fit a plain function pointer go through the TypeBuilder chain, and b.Info() then
 * exposes the same TypeInfo for the rest. Those later entries are lambdas that fix one argument
 * list apiece, because Create, Instantiate and GetComponentInChildren are offered with differing
 * argument counts under one name.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace vornel {

void ReflectSceneObject() {
    using Ptr = std::shared_ptr<SceneObject>;
    using TransformPtr = std::shared_ptr<Transform>;
    auto b = TypeBuilder<SceneObject>("SceneObject");
    // A property given only a getter has no setter registered: activeSelf is read here and changed
    // through the SetActive method.
    b.Property("name", &SceneObject::Name, &SceneObject::SetName)
        .Property("tag", &SceneObject::Tag, &SceneObject::SetTag)
        .Property("layer", &SceneObject::Layer, &SceneObject::SetLayer)
        .Property("activeSelf", &SceneObject::ActiveSelf)
        .Property("activeInHierarchy", &SceneObject::ActiveInHierarchy)
        .Property("transform", &SceneObject::GetTransform)
        .Property("scene", &SceneObject::GetScene)
        .Method("SetActive", &SceneObject::SetActive)
        .Method("CompareTag", &SceneObject::CompareTag)
        .Static("Find", &SceneObject::Find)
        .Static("FindWithTag", &SceneObject::FindWithTag)
        .Static("Destroy", &SceneObject::Destroy)
        .Static("DestroyImmediate", &SceneObject::DestroyImmediate)
        .Static("KeepAcrossScenes", &SceneObject::KeepAcrossScenes)
        .Static("NameToLayer", &SceneObject::NameToLayer)
        .Static("LayerToName", &SceneObject::LayerToName);
    TypeInfo& info = b.Info();
    info.AddConstructor({{}, [](std::span<Any>) { return Any(SceneObject::Create()); }});
    // The parameter list declares one string, and the lambda converts args[0] to match it; the two
    // must change together.
    info.AddConstructor({{ParamOf<std::string>()}, [](std::span<Any> args) {
                             return Any(SceneObject::Create(AnyConvert<std::string>::From(args[0])));
                         }});
    // The template arguments are the return type followed by the parameter types, and they must
    // agree with the lambda's signature.
    reflection::Static<Ptr, std::string>(info, "Create", [](const std::string& n) { return SceneObject::Create(n); });
    reflection::Static<Ptr, std::string, TransformPtr>(
        info, "Create", [](const std::string& n, const TransformPtr& p) { return SceneObject::Create(n, p); });
    reflection::Static<Ptr, Ptr>(info, "Instantiate", [](const Ptr& o) { return SceneObject::Instantiate(o); });
    reflection::Static<Ptr, Ptr, TransformPtr>(
        info, "Instantiate", [](const Ptr& o, const TransformPtr& p) { return SceneObject::Instantiate(o, p); });
    reflection::Method<SceneObject, std::shared_ptr<Component>, std::string>(
        info, "AddComponent", [](SceneObject& o, const std::string& t) { return o.AddComponent(t); });
    reflection::Method<SceneObject, std::shared_ptr<Component>, std::string>(
        info, "GetComponent", [](SceneObject& o, const std::string& t) { return o.GetComponent(t); });
    reflection::Method<SceneObject, std::shared_ptr<Component>, std::string>(
        info, "GetComponentInChildren", [](SceneObject& o, const std::string& t) { return o.GetComponentInChildren(t); });
    // Second entry under this name, told apart by its extra bool. A function pointer carries no
    // default arguments, so a shorter call needs its own entry.
    reflection::Method<SceneObject, std::shared_ptr<Component>, std::string, bool>(
        info, "GetComponentInChildren",
        [](SceneObject& o, const std::string& t, bool inactive) { return o.GetComponentInChildren(t, inactive); });
}

}  // namespace vornel

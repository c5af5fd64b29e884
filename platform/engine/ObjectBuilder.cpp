/*
 * Turns a description into a live object tree in two passes. BuildNode creates objects and
 * components and queues their field lists; ApplyFields then sets the fields, so a reference can
 * reach an object that is described later. Queued entries point into the description, which must
 * stay unchanged until Build returns.
 */
#include "platform/engine/ObjectBuilder.h"

#include "platform/core/Type.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace vornel {

std::shared_ptr<SceneObject> ObjectBuilder::Build(const ObjectDescription& description) {
    // Drops entries left over when an earlier Build threw.
    pending_.clear();
    auto root = BuildNode(description, description.name);
    root->suspended_ = true;
    ApplyFields(root);
    pending_.clear();
    return root;
}

std::shared_ptr<SceneObject> ObjectBuilder::BuildNode(const ObjectDescription& d, const std::string& path) {
    auto o = SceneObject::CreateDetached(d.name);
    // Nothing below a root that is not linked and refreshed is active, so no hook runs while building.
    o->suspended_ = true;
    o->tag_ = d.tag;
    o->layer_ = d.layer;
    // Written directly to the member, as the hooks must wait until the fields are set.
    o->activeSelf_ = d.active;
    if (!d.transform.empty())
        pending_.push_back({o->GetTransform(), TypeRegistry::Instance().Find<Transform>(), &d.transform, path});
    for (const auto& c : d.components) {
        std::shared_ptr<Component> component;
        for (const auto& ctor : c.type->Constructors())
            if (ctor.params.empty()) component = ctor.create({}).As<Component>();
        if (!component)
            throw ContentError(source_ + ": object \"" + path + "\": component \"" + c.type->Name() +
                               "\" could not be created");
        component->enabled_ = c.enabled;
        o->AttachComponent(component);
        pending_.push_back({component, c.type, &c.fields, path});
    }
    for (const auto& child : d.children) {
        auto made = BuildNode(child, path + "/" + child.name);
        // Only the root stays suspended, so lifting its suspension is enough to release the whole
        // tree.
        made->suspended_ = false;
        made->Link(o.get(), nullptr);
    }
    return o;
}

void ObjectBuilder::ApplyFields(const std::shared_ptr<SceneObject>& root) {
    // Queue order is parent before child, and the transform before the components of the same
    // object.
    for (const auto& p : pending_)
        for (const auto& f : *p.fields) SetField(*p.target, *p.type, f, root, p.path);
}

void ObjectBuilder::SetField(Object& target, const TypeInfo& type, const FieldDescription& f,
                             const std::shared_ptr<SceneObject>& root, const std::string& path) {
    std::string where = source_ + ": object \"" + path + "\": " + type.Name() + "." + f.name + ": ";
    Any value = f.value;
    if (f.isReference) {
        // Paths start at the root of the built tree, not at the object holding the field; an empty
        // path means the root itself.
        auto object = f.referencePath.empty() ? root : root->FindChild(f.referencePath);
        if (!object) throw ContentError(where + "reference \"" + f.referencePath + "\" not found");
        if (f.referenceComponent) {
            auto component = object->GetComponent(*f.referenceComponent);
            if (!component)
                throw ContentError(where + "\"" + f.referencePath + "\" has no " + f.referenceComponent->Name());
            value = Any(component);
        } else {
            value = Any(object);
        }
    }
    try {
        type.Set(static_cast<void*>(&target), f.name, value);
    } catch (const std::exception& e) {
        // Setter errors are rethrown with the source, object path and member in front.
        throw ContentError(where + e.what());
    }
}

}  // namespace vornel

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"

namespace vornel {

class Scene;
class Transform;
class TypeInfo;

// An object of a scene: a name, a tag, a layer, an activity flag, a transform and components. It owns its
// components and its child objects; a scene owns its root objects. Everyone else holds a checked reference.
// Operations on a destroyed object do nothing and queries return none.
class SceneObject : public Object {
public:
    static constexpr int kLayerCount = 32;

    // Use Create: an object must be owned by a shared pointer before it gets its transform.
    explicit SceneObject(std::string name);
    ~SceneObject() override;
    const TypeInfo* Type() const override;

    // A new active root object in the active scene of the running engine (unowned when no engine runs).
    static std::shared_ptr<SceneObject> Create(const std::string& name = "New Object");
    // A new object below parent (a root of the active scene when parent is null).
    static std::shared_ptr<SceneObject> Create(const std::string& name, const std::shared_ptr<Transform>& parent);

    // The first object active in the hierarchy of the loaded scenes named `name`; with "/" in the name, a path
    // from a root object ("root/a/b"; a leading "/" also anchors at a root).
    static std::shared_ptr<SceneObject> Find(const std::string& nameOrPath);
    static std::shared_ptr<SceneObject> FindWithTag(const std::string& tag);
    static std::vector<std::shared_ptr<SceneObject>> FindObjectsWithTag(const std::string& tag);

    // A scene object or a component: destroyed at the end of the frame (at once when no engine runs).
    static void Destroy(const std::shared_ptr<Object>& target);
    static void DestroyImmediate(const std::shared_ptr<Object>& target);
    // Moves a root object (or the root of the given object) into the scene that survives scene changes.
    static void KeepAcrossScenes(const std::shared_ptr<SceneObject>& target);
    // A copy of the object and its subtree with every reflected, writable member of its components copied;
    // below parent, else a root of the active scene.
    static std::shared_ptr<SceneObject> Instantiate(const std::shared_ptr<SceneObject>& original,
                                                    const std::shared_ptr<Transform>& parent = nullptr);

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& Tag() const { return tag_; }
    void SetTag(const std::string& tag) { tag_ = tag; }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    // 0..31; other values are refused with an error log.
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);

    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;

    std::shared_ptr<Transform> GetTransform() const { return transform_; }
    // The scene of the root; null for an unowned object.
    std::shared_ptr<Scene> GetScene() const;

    // Null when this object is destroyed.
    template <class T, class... Args>
    std::shared_ptr<T> AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        return AttachComponent(c) ? c : nullptr;
    }
    // By reflected type (which must have a constructor without arguments); null, with an error log, otherwise.
    std::shared_ptr<Component> AddComponent(const TypeInfo& type);
    std::shared_ptr<Component> AddComponent(const std::string& typeName);
    // Attaches a component created elsewhere; false when it is attached already or this object is destroyed.
    bool AttachComponent(const std::shared_ptr<Component>& component);

    template <class T>
    std::shared_ptr<T> GetComponent() const;
    template <class T>
    std::vector<std::shared_ptr<T>> GetComponents() const;
    // This object first, then its subtree depth first; inactive objects only when asked for.
    template <class T>
    std::shared_ptr<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<std::shared_ptr<T>> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parents.
    template <class T>
    std::shared_ptr<T> GetComponentInParent() const;

    std::shared_ptr<Component> GetComponent(const TypeInfo& type) const;
    std::shared_ptr<Component> GetComponent(const std::string& typeName) const;
    std::vector<std::shared_ptr<Component>> GetComponents(const TypeInfo& type) const;
    std::shared_ptr<Component> GetComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
    std::vector<std::shared_ptr<Component>> GetComponentsInChildren(const TypeInfo& type,
                                                                    bool includeInactive = false) const;
    std::shared_ptr<Component> GetComponentInChildren(const std::string& typeName, bool includeInactive = false) const;
    std::vector<std::shared_ptr<Component>> GetComponentsInChildren(const std::string& typeName,
                                                                    bool includeInactive = false) const;
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    // A descendant by a path of child names ("a/b/c"), inactive ones included; null when a step is missing.
    // (Named apart from the static Find, which C++ cannot overload on constness alone.)
    std::shared_ptr<SceneObject> FindChild(const std::string& path) const;

    // Hierarchy (the transform offers the same with world-space handling).
    std::shared_ptr<SceneObject> Parent() const;
    const std::vector<std::shared_ptr<SceneObject>>& Children() const { return children_; }

    // Visits this object and its subtree depth first, parents before children; the visitor returns false to
    // skip a subtree. Safe when the visitor changes the hierarchy.
    void Visit(const std::function<bool(SceneObject&)>& visitor, bool includeInactive = true);

private:
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    friend class ObjectTemplate;
    friend class ObjectBuilder;

    static std::shared_ptr<SceneObject> CreateDetached(const std::string& name);
    void CollectComponents(const std::function<bool(const Component&)>& match, bool includeInactive, bool firstOnly,
                           std::vector<std::shared_ptr<Component>>& out) const;
    // Re-links this object under parent (or as a root of scene); no activity hooks.
    void Link(SceneObject* parent, Scene* scene, int index = -1);
    void Unlink();
    // Recomputes activity in the subtree and delivers the hooks that changed.
    void RefreshActivity();
    void DestroyNow();
    void SetSuspended(bool suspended);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool suspended_ = false;  // being built from a template: no hooks until done
    bool destroying_ = false;
    bool pendingDestroy_ = false;
    std::shared_ptr<Transform> transform_;
    std::vector<std::shared_ptr<Component>> components_;
    std::vector<std::shared_ptr<SceneObject>> children_;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // roots only
};

template <class T>
std::shared_ptr<T> SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto t = std::dynamic_pointer_cast<T>(c); t && !IsNull(c)) return t;
    return nullptr;
}

template <class T>
std::vector<std::shared_ptr<T>> SceneObject::GetComponents() const {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& c : components_)
        if (auto t = std::dynamic_pointer_cast<T>(c); t && !IsNull(c)) out.push_back(t);
    return out;
}

template <class T>
std::shared_ptr<T> SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<std::shared_ptr<Component>> found;
    CollectComponents([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }, includeInactive,
                      true, found);
    return found.empty() ? nullptr : std::dynamic_pointer_cast<T>(found.front());
}

template <class T>
std::vector<std::shared_ptr<T>> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<std::shared_ptr<Component>> found;
    CollectComponents([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }, includeInactive,
                      false, found);
    std::vector<std::shared_ptr<T>> out;
    out.reserve(found.size());
    for (auto& c : found) out.push_back(std::dynamic_pointer_cast<T>(c));
    return out;
}

template <class T>
std::shared_ptr<T> SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (auto t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::shared_ptr<T> Component::GetComponent() const {
    auto owner = GetSceneObject();
    return owner ? owner->template GetComponent<T>() : nullptr;
}

}  // namespace vornel

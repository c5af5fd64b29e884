/*
 * Builds, searches, copies and tears down trees of scene objects. New objects start detached, get
 * linked under a parent or a scene, and become active only when RefreshActivity recomputes flags
 * down the tree and then lets components react. Parents own children through shared pointers while
 * children point back with raw ones, so Link and Unlink must keep both sides in step. Hooks can
 * change the tree while it is being walked, which is why many loops run over copies and hold an
 * extra reference to the current object.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <map>
#include <set>
#include <typeinfo>

#include "platform/core/Type.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/HookCall.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

namespace vornel {
namespace {

// Empty steps are dropped, so "/a//b/" gives "a" and "b", and "/" gives no steps at all. Callers
// have to handle the empty result.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> steps;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) steps.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return steps;
}

// The returned pointer refers into the type's own constructor list, so it must not outlive that
// description.
const ConstructorInfo* DefaultConstructor(const TypeInfo& type) {
    for (const auto& c : type.Constructors())
        if (c.params.empty()) return &c;
    return nullptr;
}

// Returns a component that is not attached yet, or null when the type does not derive from
// Component or needs constructor arguments. Null is also the answer while Component itself is
// unregistered.
std::shared_ptr<Component> Construct(const TypeInfo& type) {
    const TypeInfo* base = TypeRegistry::Instance().Find<Component>();
    if (!base || !type.IsA(*base)) return nullptr;
    const ConstructorInfo* ctor = DefaultConstructor(type);
    if (!ctor) return nullptr;
    return ctor->create({}).As<Component>();
}

// Without a running engine the list is empty, so the static searches find nothing rather than
// fail.
std::vector<std::shared_ptr<Scene>> WorldScenes() {
    Engine* engine = Engine::Current();
    if (!engine) return {};
    return engine->Scenes().AllScenes();
}

std::shared_ptr<SceneObject> FindActiveByName(SceneObject& root, const std::string& name) {
    std::shared_ptr<SceneObject> found;
    root.Visit(
        [&](SceneObject& o) {
            // Returning false only skips the subtree below the current object; Visit still goes on
            // to its siblings. This check keeps a later match from replacing the first one.
            if (found) return false;
            if (!o.ActiveInHierarchy()) return false;
            if (o.Name() == name) found = o.SharedAs<SceneObject>();
            return !found;
        },
        false);
    return found;
}

// Copies every writable instance member that the registry describes, the most derived description first.
void CopyMembers(const Component& from, Component& to, const std::map<const Object*, std::shared_ptr<Object>>& remap) {
    std::set<std::string> seen;
    for (const TypeInfo* t = from.Type(); t; t = t->Base()) {
        for (const auto& p : t->Properties()) {
            // A name is marked as seen only after the other tests pass. A read-only member in a
            // derived type therefore does not hide a writable one of the same name in its base,
            // while a writable derived member does.
            if (p.isStatic || !p.get || !p.set || !seen.insert(p.name).second) continue;
            try {
                Any v = p.get(const_cast<Component*>(&from));
                // A reference to something inside the copied subtree is redirected to its copy,
                // for example a component that points at the root's transform. References to
                // objects outside the subtree are kept, so original and copy share them.
                if (auto o = v.AsObject(); o && v.GetKind() == Any::Kind::Object)
                    if (auto it = remap.find(o.get()); it != remap.end()) v = Any(it->second);
                // The try block covers a single member, so a getter or setter that throws a
                // standard exception costs that member alone and the rest are still copied.
                p.set(static_cast<Object*>(&to), v);
            } catch (const std::exception& e) {
                EngineLog::LogWarning("copying " + t->Name() + "." + p.name + " failed: " + e.what());
            }
        }
    }
}

}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

// Children can outlive this object when someone else holds them, and their raw parent pointer
// would then dangle. The comparison leaves alone a child that already has another parent.
SceneObject::~SceneObject() {
    for (auto& child : children_)
        if (child->parent_ == this) child->parent_ = nullptr;
}

const TypeInfo* SceneObject::Type() const { return TypeRegistry::Instance().Find<SceneObject>(); }

// The transform is attached after the object is owned by a shared pointer and takes the first
// place in the component list. The result has no parent or scene, and its activeInHierarchy_ stays
// false until RefreshActivity runs.
std::shared_ptr<SceneObject> SceneObject::CreateDetached(const std::string& name) {
    auto o = std::make_shared<SceneObject>(name);
    o->transform_ = std::make_shared<Transform>();
    o->transform_->Attach(o);
    o->components_.push_back(o->transform_);
    return o;
}

std::shared_ptr<SceneObject> SceneObject::Create(const std::string& name) { return Create(name, nullptr); }

std::shared_ptr<SceneObject> SceneObject::Create(const std::string& name, const std::shared_ptr<Transform>& parent) {
    auto o = CreateDetached(name);
    auto parentObject = parent ? parent->GetSceneObject() : nullptr;
    // A parent that is being destroyed is treated like a missing one, so the new object becomes a
    // root of the active scene instead of joining a dying tree.
    if (parentObject && !parentObject->destroying_) {
        o->Link(parentObject.get(), nullptr);
    } else if (Engine* engine = Engine::Current()) {
        if (auto scene = engine->Scenes().GetActiveScene()) o->Link(nullptr, scene.get());
    }
    // Runs even when nothing was linked: an object without a parent counts as having an active
    // one, so an unowned object becomes active too.
    o->RefreshActivity();
    return o;
}

std::shared_ptr<SceneObject> SceneObject::Find(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    bool anchored = nameOrPath.front() == '/';
    auto steps = SplitPath(nameOrPath);
    if (steps.empty()) return nullptr;
    // A bare name matches at any depth, whereas "/name" goes on to the path search and matches
    // roots only.
    if (steps.size() == 1 && !anchored) {
        for (const auto& scene : WorldScenes())
            for (const auto& root : std::vector(scene->RootObjects()))
                if (auto found = FindActiveByName(*root, steps[0])) return found;
        return nullptr;
    }
    std::string rest;
    // Joins the steps after the root again: "root/a/b" leaves "a/b" for FindChild, and "/root"
    // leaves an empty string, which selects the root itself.
    for (std::size_t i = 1; i < steps.size(); ++i) rest += (i > 1 ? "/" : "") + steps[i];
    for (const auto& scene : WorldScenes()) {
        for (const auto& root : scene->RootObjects()) {
            if (root->Name() != steps[0] || !root->ActiveInHierarchy()) continue;
            auto found = rest.empty() ? root : root->FindChild(rest);
            // FindChild also passes through inactive objects, so the result is tested here. A
            // failed test moves on to the next root with the same name.
            if (found && found->ActiveInHierarchy()) return found;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<SceneObject>> SceneObject::FindObjectsWithTag(const std::string& tag) {
    std::vector<std::shared_ptr<SceneObject>> out;
    for (const auto& scene : WorldScenes()) {
        for (const auto& root : std::vector(scene->RootObjects())) {
            root->Visit(
                [&](SceneObject& o) {
                    // Activity is inherited, so nothing below an inactive object can match and the
                    // whole subtree is skipped.
                    if (!o.ActiveInHierarchy()) return false;
                    if (o.CompareTag(tag)) out.push_back(o.SharedAs<SceneObject>());
                    return true;
                },
                false);
        }
    }
    return out;
}

// Gathers all matches before taking the first, so the cost is a full walk of the loaded scenes
// even for an early hit.
std::shared_ptr<SceneObject> SceneObject::FindWithTag(const std::string& tag) {
    auto all = FindObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

void SceneObject::Destroy(const std::shared_ptr<Object>& target) {
    if (IsNull(target)) return;
    Engine* engine = Engine::Current();
    if (engine && !engine->IsShutDown()) {
        engine->DeferDestroy(target);
        return;
    }
    DestroyImmediate(target);
}

// An object takes its whole subtree with it through DestroyNow; a component is shut down here and
// removed from its owner. Hooks run before this returns, so callers must expect the hierarchy to
// have changed.
void SceneObject::DestroyImmediate(const std::shared_ptr<Object>& target) {
    if (IsNull(target)) return;
    if (auto object = std::dynamic_pointer_cast<SceneObject>(target)) {
        object->DestroyNow();
        return;
    }
    auto component = std::dynamic_pointer_cast<Component>(target);
    if (!component || component->destroying_) return;
    if (!component->CanDisable()) {
        EngineLog::LogError("the transform of \"" + component->Name() + "\" cannot be destroyed; destroy its object");
        return;
    }
    // Set before any hook runs, so a hook that destroys the same component again returns at the
    // check above.
    component->destroying_ = true;
    // OnDisable goes only to a component whose enableNotified_ is set. The flag is cleared before
    // the call so that a nested refresh does not find it still set.
    if (component->enableNotified_) {
        component->enableNotified_ = false;
        component->StopAllRoutines();
        CallHook(*component, [](Component& c) { c.OnDisable(); });
    }
    // Repeated because OnDisable may have started new routines, and a component that was not
    // enabled skipped the block above.
    component->StopAllRoutines();
    // A component that was not awoken gets no OnDestroy, which keeps the two hooks paired.
    if (component->awoken_) CallHook(*component, [](Component& c) { c.OnDestroy(); });
    if (auto owner = component->owner_.lock()) std::erase(owner->components_, component);
    component->Release();
}

// The walk to the root means that naming a child moves its entire tree, since only roots belong
// directly to a scene.
void SceneObject::KeepAcrossScenes(const std::shared_ptr<SceneObject>& target) {
    if (IsNull(target)) return;
    Engine* engine = Engine::Current();
    if (!engine) return;
    SceneObject* root = target.get();
    while (root->parent_) root = root->parent_;
    engine->Scenes().MoveObjectToScene(root->SharedAs<SceneObject>(), engine->Scenes().KeptScene());
}

std::shared_ptr<SceneObject> SceneObject::Instantiate(const std::shared_ptr<SceneObject>& original,
                                                      const std::shared_ptr<Transform>& parent) {
    if (IsNull(original)) return nullptr;
    // Maps each original object, transform and component to its copy. It must be complete before
    // members are copied, because a component may refer to an object that is cloned later.
    std::map<const Object*, std::shared_ptr<Object>> remap;
    std::vector<std::pair<const Component*, Component*>> copies;

    // The root is suspended before any component is attached, so no hook runs until every member is copied.
    std::function<std::shared_ptr<SceneObject>(const SceneObject&, bool)> clone = [&](const SceneObject& from,
                                                                                       bool isRoot) {
        auto to = CreateDetached(from.name_);
        // Suspending the root is enough: descendants start with activeInHierarchy_ false, and Link
        // does not recompute it.
        to->suspended_ = isRoot;
        to->tag_ = from.tag_;
        to->layer_ = from.layer_;
        to->activeSelf_ = from.activeSelf_;
        to->transform_->localPosition_ = from.transform_->localPosition_;
        to->transform_->localRotation_ = from.transform_->localRotation_;
        to->transform_->localScale_ = from.transform_->localScale_;
        remap[&from] = to;
        remap[from.transform_.get()] = to->transform_;
        for (const auto& c : from.components_) {
            if (c == from.transform_ || IsNull(c)) continue;
            const TypeInfo* type = c->Type();
            auto made = type ? Construct(*type) : nullptr;
            const Component* copy = made.get();
            const Component& original = *c;
            // A class without its own description may report that of its base, and constructing
            // from it would yield the base class. Comparing the dynamic types catches this, and
            // the component is left out with a warning instead of being sliced.
            if (!copy || typeid(*copy) != typeid(original)) {
                EngineLog::LogWarning("a component of \"" + from.name_ + "\" is not reflected and was not copied");
                continue;
            }
            // Set before attaching, because AttachComponent ends with a Refresh that should
            // already see the copied value.
            made->enabled_ = c->enabled_;
            to->AttachComponent(made);
            remap[c.get()] = made;
            copies.emplace_back(c.get(), made.get());
        }
        // Each child is linked at the end of the list, so the copies keep the order of the
        // originals.
        for (const auto& child : from.children_) clone(*child, false)->Link(to.get(), nullptr);
        return to;
    };
    auto copy = clone(*original, true);
    for (auto [from, to] : copies) CopyMembers(*from, *to, remap);

    auto parentObject = parent ? parent->GetSceneObject() : nullptr;
    if (parentObject && !parentObject->destroying_) {
        copy->Link(parentObject.get(), nullptr);
    } else if (Engine* engine = Engine::Current()) {
        if (auto scene = engine->Scenes().GetActiveScene()) copy->Link(nullptr, scene.get());
    }
    // Lifts the suspension last, when members, parent and scene are all in place, so the hooks
    // delivered by this refresh see the finished copy.
    copy->SetSuspended(false);
    return copy;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        EngineLog::LogError("layer " + std::to_string(layer) + " of \"" + name_ + "\" is not in 0..31");
        return;
    }
    layer_ = layer;
}

int SceneObject::NameToLayer(const std::string& name) { return LayerMask::NameToLayer(name); }
std::string SceneObject::LayerToName(int layer) { return LayerMask::LayerToName(layer); }

// Under an inactive parent only activeSelf_ changes in effect: SetActive(true) is remembered, but
// the object stays inactive in the hierarchy until its parent becomes active.
void SceneObject::SetActive(bool active) {
    if (IsDestroyed() || activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivity();
}

bool SceneObject::ActiveInHierarchy() const { return activeInHierarchy_ && !IsDestroyed(); }

// Only a root carries scene_, as Link clears it on children, so the answer has to come from the
// top of the tree.
std::shared_ptr<Scene> SceneObject::GetScene() const {
    const SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_ ? root->scene_->SharedAs<Scene>() : nullptr;
}

std::shared_ptr<Component> SceneObject::AddComponent(const TypeInfo& type) {
    auto c = Construct(type);
    if (!c) {
        EngineLog::LogError("\"" + type.Name() + "\" is not a component type with a constructor without arguments");
        return nullptr;
    }
    return AttachComponent(c) ? c : nullptr;
}

std::shared_ptr<Component> SceneObject::AddComponent(const std::string& typeName) {
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type) {
        EngineLog::LogError("unknown component type \"" + typeName + "\"");
        return nullptr;
    }
    return AddComponent(*type);
}

// Refuses a component that still has an owner, and any transform, since CreateDetached already
// gave the object its one transform.
bool SceneObject::AttachComponent(const std::shared_ptr<Component>& component) {
    if (IsNull(component) || IsDestroyed() || destroying_) return false;
    if (!component->owner_.expired() || dynamic_cast<Transform*>(component.get())) return false;
    component->Attach(SharedAs<SceneObject>());
    components_.push_back(component);
    // Comes after the owner and the list are set, so code run by the refresh can already find the
    // component on its object.
    component->Refresh();
    return true;
}

// Matches derived types as well and returns the first hit in attachment order. Components without
// a type description are passed over.
std::shared_ptr<Component> SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!IsNull(c) && c->Type() && c->Type()->IsA(type)) return c;
    return nullptr;
}

std::shared_ptr<Component> SceneObject::GetComponent(const std::string& typeName) const {
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    return type ? GetComponent(*type) : nullptr;
}

std::vector<std::shared_ptr<Component>> SceneObject::GetComponents(const TypeInfo& type) const {
    std::vector<std::shared_ptr<Component>> out;
    for (const auto& c : components_)
        if (!IsNull(c) && c->Type() && c->Type()->IsA(type)) out.push_back(c);
    return out;
}

std::shared_ptr<Component> SceneObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    std::vector<std::shared_ptr<Component>> found;
    CollectComponents([&](const Component& c) { return c.Type() && c.Type()->IsA(type); }, includeInactive, true,
                      found);
    return found.empty() ? nullptr : found.front();
}

std::vector<std::shared_ptr<Component>> SceneObject::GetComponentsInChildren(const TypeInfo& type,
                                                                             bool includeInactive) const {
    std::vector<std::shared_ptr<Component>> found;
    CollectComponents([&](const Component& c) { return c.Type() && c.Type()->IsA(type); }, includeInactive, false,
                      found);
    return found;
}

std::shared_ptr<Component> SceneObject::GetComponentInChildren(const std::string& typeName,
                                                               bool includeInactive) const {
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    return type ? GetComponentInChildren(*type, includeInactive) : nullptr;
}

std::vector<std::shared_ptr<Component>> SceneObject::GetComponentsInChildren(const std::string& typeName,
                                                                             bool includeInactive) const {
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    return type ? GetComponentsInChildren(*type, includeInactive) : std::vector<std::shared_ptr<Component>>{};
}

// Appends matches to out, parents before children. With firstOnly, out must be empty on entry,
// because any content counts as a hit after the first child and ends the search.
void SceneObject::CollectComponents(const std::function<bool(const Component&)>& match, bool includeInactive,
                                    bool firstOnly, std::vector<std::shared_ptr<Component>>& out) const {
    if (IsDestroyed() || (!includeInactive && !ActiveInHierarchy())) return;
    for (const auto& c : components_) {
        if (IsNull(c) || !match(*c)) continue;
        out.push_back(c);
        if (firstOnly) return;
    }
    for (const auto& child : children_) {
        child->CollectComponents(match, includeInactive, firstOnly, out);
        if (firstOnly && !out.empty()) return;
    }
}

std::shared_ptr<SceneObject> SceneObject::FindChild(const std::string& path) const {
    auto steps = SplitPath(path);
    if (steps.empty() || IsDestroyed()) return nullptr;
    const SceneObject* at = this;
    std::shared_ptr<SceneObject> found;
    // Takes the first living child with a matching name at each step and does not backtrack. If
    // two children are called "a" and only the second has a "b", the path "a/b" gives null.
    for (const auto& name : steps) {
        found = nullptr;
        for (const auto& child : at->children_) {
            if (child->name_ != name || child->IsDestroyed()) continue;
            found = child;
            break;
        }
        if (!found) return nullptr;
        at = found.get();
    }
    return found;
}

std::shared_ptr<SceneObject> SceneObject::Parent() const {
    return parent_ ? parent_->SharedAs<SceneObject>() : nullptr;
}

void SceneObject::Visit(const std::function<bool(SceneObject&)>& visitor, bool includeInactive) {
    if (IsDestroyed() || (!includeInactive && !ActiveInHierarchy())) return;
    auto keep = SharedAs<SceneObject>();
    if (!visitor(*this)) return;
    // The copy is taken after the visitor ran, so children it added here are visited too. The
    // parent check skips those moved away while an earlier sibling was being visited.
    for (const auto& child : std::vector(children_))
        if (child->parent_ == this) child->Visit(visitor, includeInactive);
}

// Does not remove the object from its old list, so a linked object must go through Unlink first or
// it would be listed twice. With neither parent nor scene given, nothing changes.
void SceneObject::Link(SceneObject* parent, Scene* scene, int index) {
    auto self = SharedAs<SceneObject>();
    auto insert = [&](std::vector<std::shared_ptr<SceneObject>>& list) {
        // A negative or too large index appends: with two entries, both -1 and 5 become 2.
        if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
        list.insert(list.begin() + index, self);
    };
    if (parent) {
        parent_ = parent;
        scene_ = nullptr;
        insert(parent->children_);
    } else if (scene) {
        parent_ = nullptr;
        scene_ = scene;
        insert(scene->roots_);
    }
}

void SceneObject::Unlink() {
    // Erasing the list entry may drop the last other reference, so this one keeps the object alive
    // while its fields are cleared.
    auto self = SharedAs<SceneObject>();
    if (parent_) {
        std::erase(parent_->children_, self);
    } else if (scene_) {
        std::erase(scene_->roots_, self);
    }
    parent_ = nullptr;
    scene_ = nullptr;
}

// Works in two passes: flags for the whole subtree are settled first, then components are
// refreshed. A hook that asks about another object in the subtree thus gets the new state, not a
// half-updated one.
void SceneObject::RefreshActivity() {
    auto self = SharedAs<SceneObject>();
    std::function<void(SceneObject&)> updateFlags = [&](SceneObject& o) {
        bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : true;
        // Reads the parent's flag, so parents must be updated before their children. An object
        // with activeSelf_ true below an inactive parent ends up false.
        o.activeInHierarchy_ = !o.IsDestroyed() && !o.destroying_ && !o.suspended_ && o.activeSelf_ && parentActive;
        for (const auto& child : o.children_) updateFlags(*child);
    };
    updateFlags(*this);
    std::function<void(SceneObject&)> deliver = [&](SceneObject& o) {
        auto keep = o.SharedAs<SceneObject>();
        // Hooks may add, remove or move components and children, so both loops use copies and skip
        // whatever no longer belongs to this object.
        for (const auto& c : std::vector(o.components_))
            if (c->owner_.lock().get() == &o) c->Refresh();
        for (const auto& child : std::vector(o.children_))
            if (child->parent_ == &o) deliver(*child);
    };
    deliver(*this);
}

void SceneObject::SetSuspended(bool suspended) {
    suspended_ = suspended;
    RefreshActivity();
}

void SceneObject::DestroyNow() {
    if (IsDestroyed() || destroying_) return;
    auto self = SharedAs<SceneObject>();
    // Makes the refresh below compute the subtree as inactive, turns away new components, and
    // stops a hook from entering this method a second time.
    destroying_ = true;
    RefreshActivity();  // OnDisable for the whole subtree first
    for (const auto& c : std::vector(components_)) {
        if (c->destroying_ || c->IsDestroyed()) continue;
        c->destroying_ = true;
        c->StopAllRoutines();
        if (c->awoken_) CallHook(*c, [](Component& comp) { comp.OnDestroy(); });
    }
    // The copy is needed because each child's Unlink erases it from children_. Children go after
    // this object's own OnDestroy hooks, which can therefore still reach them.
    for (const auto& child : std::vector(children_)) child->DestroyNow();
    Unlink();
    // Released only after every OnDestroy has run, so a hook can still use the other components of
    // its object.
    for (const auto& c : components_) c->Release();
    components_.clear();
    children_.clear();
    MarkDestroyed();
}

}  // namespace vornel

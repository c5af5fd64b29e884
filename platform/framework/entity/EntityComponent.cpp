/*
 * Shows, hides, attaches and updates entities by id. A show takes a pooled instance from the group
 * or first loads the template, waiting in loading_; both paths meet in ShowInstance, which records
 * the entity in entities_ before its OnShow runs. A hide erases that record, but the instance
 * waits in recycleQueue_ and returns to its pool at a later Update or at shutdown. Hooks may call
 * back into the manager, so the code copies lists and pointers before running them and looks ids
 * up again afterwards, with serial numbers telling one use of an id from the next.
 */
#include "platform/framework/entity/EntityComponent.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/entity/Entity.h"
#include "platform/framework/entity/EntityGroup.h"
#include "platform/framework/entity/EntityLogic.h"
#include "platform/framework/entity/HideEntityCompleteEventArgs.h"
#include "platform/framework/entity/ShowEntityFailureEventArgs.h"
#include "platform/framework/entity/ShowEntitySuccessEventArgs.h"
#include "platform/framework/resource/ResourceComponent.h"

namespace vornel::fw {

namespace {

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string EntityName(std::int32_t entityId) { return "entity " + std::to_string(entityId); }

// Runs f; the first exception it throws is kept in `error` instead of passing on.
template <class F>
void Capture(std::exception_ptr& error, F&& f) {
    try {
        f();
    } catch (...) {
        // Only the first failure survives: when the hides of children 2 and 3 both throw, the
        // caller gets the exception of 2, yet the hide of 3 and the steps after it have still run.
        if (!error) error = std::current_exception();
    }
}

}  // namespace

EntityComponent::EntityComponent() = default;

EntityComponent::~EntityComponent() = default;

const TypeInfo* EntityComponent::Type() const { return TypeRegistry::Instance().Find<EntityComponent>(); }

// ---- groups

bool EntityComponent::HasEntityGroup(const std::string& entityGroupName) const {
    return groupsByName_.count(entityGroupName) != 0;
}

std::shared_ptr<EntityGroup> EntityComponent::GetEntityGroup(const std::string& entityGroupName) const {
    auto it = groupsByName_.find(entityGroupName);
    return it == groupsByName_.end() ? nullptr : it->second;
}

bool EntityComponent::AddEntityGroup(const std::string& entityGroupName, float instanceAutoReleaseInterval,
                                     int instanceCapacity, float instanceExpireTime, int instancePriority) {
    if (entityGroupName.empty() || HasEntityGroup(entityGroupName)) return false;
    // The settings are checked before the holder exists.
    auto group = std::make_shared<EntityGroup>(entityGroupName, instanceAutoReleaseInterval, instanceCapacity,
                                               instanceExpireTime, instancePriority, nullptr);
    auto root = InstanceRoot();
    group->holder_ = SceneObject::Create(kGroupHolderPrefix + entityGroupName, root ? root->GetTransform() : nullptr);
    groups_.push_back(group);
    groupsByName_.emplace(entityGroupName, std::move(group));
    return true;
}

std::shared_ptr<SceneObject> EntityComponent::InstanceRoot() {
    // The root is held weakly. Once it has been destroyed, the next group to be added gets a new
    // one under this component.
    if (auto root = instanceRoot_.Lock()) return root;
    auto root = SceneObject::Create(kInstanceRootName, GetTransform());
    instanceRoot_ = root;
    return root;
}

// ---- show

const TypeInfo& EntityComponent::CheckedLogicType(std::int32_t entityId, const std::string& typeName) const {
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type)
        throw FrameworkException("cannot show " + EntityName(entityId) + ": " + Quoted(typeName) +
                                 " is not a reflected type");
    return *type;
}

void EntityComponent::ShowEntity(std::int32_t entityId, const TypeInfo& entityLogicType,
                                 const std::string& entityAssetName, const std::string& entityGroupName,
                                 const Any& userData) {
    Show(entityId, entityLogicType, entityAssetName, entityGroupName, userData);
}

// The priority plays no part: the parameter is unnamed, and this overload ends in the same Show
// call as the one without it.
void EntityComponent::ShowEntity(std::int32_t entityId, const TypeInfo& entityLogicType,
                                 const std::string& entityAssetName, const std::string& entityGroupName,
                                 std::int32_t /*priority*/, const Any& userData) {
    Show(entityId, entityLogicType, entityAssetName, entityGroupName, userData);
}

void EntityComponent::ShowEntity(std::int32_t entityId, const std::string& entityLogicTypeName,
                                 const std::string& entityAssetName, const std::string& entityGroupName,
                                 const Any& userData) {
    Show(entityId, CheckedLogicType(entityId, entityLogicTypeName), entityAssetName, entityGroupName, userData);
}

void EntityComponent::ShowEntity(std::int32_t entityId, const std::string& entityLogicTypeName,
                                 const std::string& entityAssetName, const std::string& entityGroupName,
                                 std::int32_t /*priority*/, const Any& userData) {
    Show(entityId, CheckedLogicType(entityId, entityLogicTypeName), entityAssetName, entityGroupName, userData);
}

// The checks on the arguments come before anything is recorded under the id, so a refused show
// leaves the id free. The caller hears of bad arguments by exception, but of a failed load or an
// unusable instance by a ShowEntityFailureEventArgs event, since a load may end after the call has
// returned.
void EntityComponent::Show(std::int32_t entityId, const TypeInfo& logicType, const std::string& entityAssetName,
                           const std::string& entityGroupName, const Any& userData) {
    std::string what = "cannot show " + EntityName(entityId);
    if (shutDown_) throw FrameworkException(what + ": the entity manager has shut down");
    if (entities_.count(entityId)) throw FrameworkException(what + ": the id is already shown");
    if (loading_.count(entityId)) throw FrameworkException(what + ": the id is already loading");
    if (entityAssetName.empty()) throw FrameworkException(what + ": the entity asset name is empty");
    if (!logicBase_) logicBase_ = TypeRegistry::Instance().Find<EntityLogic>();
    if (!logicBase_ || !logicType.IsA(*logicBase_))
        throw FrameworkException(what + ": " + Quoted(logicType.Name()) + " is not an entity logic type");
    auto group = GetEntityGroup(entityGroupName);
    if (!group) throw FrameworkException(what + ": entity group " + Quoted(entityGroupName) + " does not exist");

    // A pooled instance is shown before this call returns, with a duration of 0 because nothing
    // was loaded.
    if (auto object = group->pool_.Spawn(entityAssetName)) {
        ShowInstance(entityId, logicType, entityAssetName, group, object, 0, userData);
        return;
    }
    auto resource = ComponentRegistry::Get<ResourceComponent>();
    if (!resource) throw FrameworkException(what + ": there is no resource manager to load " + Quoted(entityAssetName));
    std::uint64_t serial = ++serial_;
    // Recorded before LoadAsset is called, so that a callback arriving within that call finds its
    // entry. The entry stores the address of logicType, which therefore has to outlive the load.
    loading_[entityId] = Loading{serial, &logicType, entityAssetName, group, userData};
    // The callbacks hold weak pointers so that a pending load does not keep the manager alive. If
    // the manager is gone when the asset arrives, the callback unloads the asset itself, as
    // LoadSucceeded can no longer do it.
    std::weak_ptr<EntityComponent> self = SharedAs<EntityComponent>();
    std::weak_ptr<ResourceComponent> weakResource = resource;
    resource->LoadAsset(
        entityAssetName,
        [self, entityId, serial, weakResource](const std::string&, std::shared_ptr<Object> asset, float duration,
                                               const Any&) {
            if (auto manager = self.lock(); manager && !manager->IsDestroyed()) {
                manager->LoadSucceeded(entityId, serial, asset, duration, weakResource);
            } else if (auto r = weakResource.lock()) {
                r->UnloadAsset(asset);
            }
        },
        [self, entityId, serial](const std::string&, LoadResourceStatus, const std::string& errorMessage,
                                 const Any&) {
            if (auto manager = self.lock(); manager && !manager->IsDestroyed())
                manager->LoadFailed(entityId, serial, errorMessage);
        });
}

void EntityComponent::LoadSucceeded(std::int32_t entityId, std::uint64_t serial, const std::shared_ptr<Object>& asset,
                                    float duration, const std::weak_ptr<ResourceComponent>& resource) {
    auto release = [&] {
        if (auto r = resource.lock(); r && !r->IsDestroyed()) r->UnloadAsset(asset);
    };
    // The id alone does not identify the request. Show 5 with serial 8, hide it and show it again
    // with serial 9: when the first load arrives the entry holds 9, so its asset is released and
    // the second request goes on waiting.
    auto it = loading_.find(entityId);
    if (it == loading_.end() || it->second.serial != serial) {
        release();  // hidden before it arrived
        return;
    }
    // Taken out of loading_ before any event is raised, because Show refuses an id that still has
    // an entry there.
    Loading loading = std::move(it->second);
    loading_.erase(it);
    auto fail = [&](const std::string& message) {
        Fire(ReferencePool::Acquire<ShowEntityFailureEventArgs>()->Fill(
            entityId, loading.entityAssetName, loading.group->Name(), message, loading.userData));
    };
    auto objectTemplate = std::dynamic_pointer_cast<ObjectTemplate>(asset);
    if (!objectTemplate) {
        release();
        fail("asset " + Quoted(loading.entityAssetName) + " is not an object template");
        return;
    }
    std::shared_ptr<SceneObject> object;
    try {
        auto holder = loading.group->Holder();
        object = objectTemplate->Instantiate(holder ? holder->GetTransform() : nullptr);
    } catch (const std::exception& e) {
        release();
        fail("cannot create an instance of " + Quoted(loading.entityAssetName) + ": " + e.what());
        return;
    }
    if (!object) {
        release();
        fail("cannot create an instance of " + Quoted(loading.entityAssetName));
        return;
    }
    // The pool receives the asset and the resource manager along with the instance, so release is
    // not called from here on; if ShowInstance fails, it gives the instance up through the pool
    // instead.
    loading.group->pool_.Register(loading.entityAssetName, object, asset, resource);
    ShowInstance(entityId, *loading.logicType, loading.entityAssetName, loading.group, object, duration,
                 loading.userData);
}

void EntityComponent::LoadFailed(std::int32_t entityId, std::uint64_t serial, const std::string& errorMessage) {
    auto it = loading_.find(entityId);
    if (it == loading_.end() || it->second.serial != serial) return;  // hidden before it failed
    Loading loading = std::move(it->second);
    loading_.erase(it);
    Fire(ReferencePool::Acquire<ShowEntityFailureEventArgs>()->Fill(entityId, loading.entityAssetName,
                                                                     loading.group->Name(), errorMessage,
                                                                     loading.userData));
}

void EntityComponent::ShowInstance(std::int32_t entityId, const TypeInfo& logicType,
                                   const std::string& entityAssetName, const std::shared_ptr<EntityGroup>& group,
                                   const std::shared_ptr<SceneObject>& object, float duration, const Any& userData) {
    auto entity = object->GetComponent<fw::Entity>();
    if (!entity) entity = object->AddComponent<fw::Entity>();
    // This text covers the case where no Entity could be had; when Prepare fails, it replaces the
    // text with its own reason.
    std::string error = "the entity's object cannot take an Entity component";
    if (!entity || !entity->Prepare(entityId, entityAssetName, group, logicType, error)) {
        group->pool_.Release(*object);
        Fire(ReferencePool::Acquire<ShowEntityFailureEventArgs>()->Fill(
            entityId, entityAssetName, group->Name(),
            "cannot show " + EntityName(entityId) + " of " + Quoted(entityAssetName) + ": " + error, userData));
        return;
    }
    // A fresh serial marks this particular show. If OnShow hides entity 7 and shows it again, the
    // record under 7 has a higher serial when the hook returns, so the outer call stops without a
    // success event for the show that has ended.
    std::uint64_t serial = ++serial_;
    Info& info = entities_[entityId];
    info.entity = entity;
    info.serial = serial;
    group->AddEntity(entity);
    entity->OnShow(userData);  // an exception passes on: the entity stays shown, without a success event
    auto it = entities_.find(entityId);
    if (it == entities_.end() || it->second.serial != serial) return;  // hidden during its own show
    Fire(ReferencePool::Acquire<ShowEntitySuccessEventArgs>()->Fill(entity, duration, userData));
}

// ---- hide

void EntityComponent::HideEntity(std::int32_t entityId, const Any& userData) {
    // A load still under way is cancelled quietly: neither a hide event nor a failure event
    // follows, since the late callback finds no entry with its serial.
    if (loading_.erase(entityId)) return;  // the template is released when it arrives
    auto it = entities_.find(entityId);
    if (it == entities_.end())
        throw FrameworkException("cannot hide " + EntityName(entityId) + ": it is neither shown nor loading");
    Hide(entityId, userData);
}

void EntityComponent::HideEntity(const std::shared_ptr<fw::Entity>& entity, const Any& userData) {
    if (IsNull(entity)) throw FrameworkException("cannot hide a null entity");
    if (!IsValidEntity(entity))
        throw FrameworkException("cannot hide " + EntityName(entity->Id()) + ": the entity manager does not show it");
    Hide(entity->Id(), userData);
}

// Works from the leaves up: with 2 attached to 1, hiding 1 first hides 2, which is detached from 1
// on the way, and only then is 1 detached and hidden. The steps that run hooks are captured, so a
// logic that throws does not stop the record and the group entry from being removed; the first
// exception is rethrown once the instance is queued for recycling.
void EntityComponent::Hide(std::int32_t entityId, const Any& userData) {
    auto it = entities_.find(entityId);
    if (it == entities_.end() || it->second.hiding) return;
    // While the hooks run, the mark makes a nested Hide of the same id return at once and makes
    // Checked refuse to attach the entity or to attach others to it.
    it->second.hiding = true;
    std::shared_ptr<fw::Entity> entity = it->second.entity;
    // A copy, because the Detach of each child takes it out of the original list during the loop.
    std::vector<std::int32_t> children = it->second.children;
    std::exception_ptr error;
    for (std::int32_t child : children) Capture(error, [&] { Hide(child, userData); });
    Capture(error, [&] { Detach(entityId, userData); });
    Capture(error, [&] { entity->OnHide(shutDown_, userData); });
    // Children attached during the hide are let go without hooks.
    if (auto self = entities_.find(entityId); self != entities_.end()) {
        // A child can also be left here because its own hide is already under way. With 3 attached
        // to 2 and 2 to 1, suppose 2 is being hidden and the OnHide of 3 hides 1: the nested Hide
        // skips 2 as marked, so 2 is still listed. Clearing hasParent makes the later Detach of 2
        // do nothing.
        for (std::int32_t child : self->second.children)
            if (auto c = entities_.find(child); c != entities_.end()) c->second.hasParent = false;
        entities_.erase(self);
    }
    auto group = entity->GetEntityGroup();
    if (group) group->RemoveEntity(*entity);
    if (!shutDown_)
        Fire(ReferencePool::Acquire<HideEntityCompleteEventArgs>()->Fill(entityId, entity->EntityAssetName(), group,
                                                                         userData));
    // The instance does not go back to the pool here, as a Spawn made by a hook or later in the
    // frame could then hand out an object whose hide is still on the call stack. RecycleHidden
    // returns it.
    recycleQueue_.push_back(std::move(entity));
    if (error) std::rethrow_exception(error);
}

// ---- attach

EntityComponent::Info& EntityComponent::Checked(std::int32_t entityId, const char* action) {
    auto it = entities_.find(entityId);
    if (it == entities_.end())
        throw FrameworkException(std::string("cannot ") + action + " " + EntityName(entityId) + ": it is not shown");
    if (it->second.hiding)
        throw FrameworkException(std::string("cannot ") + action + " " + EntityName(entityId) + ": it is being hidden");
    return it->second;
}

void EntityComponent::AttachEntity(std::int32_t childEntityId, std::int32_t parentEntityId,
                                   const std::string& parentTransformPath, const Any& userData) {
    Info& parent = Checked(parentEntityId, "attach to");
    auto root = parent.entity->Handle();
    auto node = root ? root->GetTransform() : nullptr;
    if (node && !parentTransformPath.empty()) {
        // An empty path skips the search and means the root; a path that finds nothing falls back
        // to the root with a warning rather than failing the attach.
        if (auto found = node->Find(parentTransformPath)) {
            node = found;
        } else {
            FrameworkLog::Warning(EntityName(parentEntityId) + " has no node " + Quoted(parentTransformPath) + "; " +
                                  EntityName(childEntityId) + " is attached to its root");
        }
    }
    Attach(childEntityId, parentEntityId, node, userData);
}

void EntityComponent::AttachEntity(std::int32_t childEntityId, std::int32_t parentEntityId,
                                   const std::shared_ptr<Transform>& parentTransform, const Any& userData) {
    Info& parent = Checked(parentEntityId, "attach to");
    std::shared_ptr<Transform> node = parentTransform;
    if (IsNull(node)) {
        auto root = parent.entity->Handle();
        node = root ? root->GetTransform() : nullptr;
    }
    Attach(childEntityId, parentEntityId, node, userData);
}

// Records the relation and hands the node to the hooks; the child's transform is not moved here. A
// child that already has a parent is detached first, hooks included, even when the new parent is
// the old one.
void EntityComponent::Attach(std::int32_t childEntityId, std::int32_t parentEntityId,
                             const std::shared_ptr<Transform>& node, const Any& userData) {
    std::string what = "cannot attach " + EntityName(childEntityId) + " to " + EntityName(parentEntityId);
    if (childEntityId == parentEntityId) throw FrameworkException(what + ": an entity cannot be its own parent");
    Checked(childEntityId, "attach");
    Info* ancestor = &Checked(parentEntityId, "attach to");
    // Walks up from the new parent to keep the relation free of cycles, on which this same walk
    // might not end. With 2 attached to 1 and 3 to 2, attaching 1 to 3 goes from 3 to 2, sees that
    // the parent of 2 is 1, and throws.
    while (ancestor->hasParent) {
        if (ancestor->parentId == childEntityId)
            throw FrameworkException(what + ": the parent is a descendant of the child");
        auto it = entities_.find(ancestor->parentId);
        if (it == entities_.end()) break;
        ancestor = &it->second;
    }
    // Tested before Detach, so that a missing node leaves the child's present attachment as it
    // was.
    if (!node) throw FrameworkException(what + ": the parent's object has been destroyed");
    // The detach hooks may hide either entity, and references taken before the call would then
    // dangle. Both records are therefore looked up again; if one is gone or being hidden, the
    // attach throws with the child already detached.
    Detach(childEntityId, userData);
    // The relation is recorded before the hooks run, so a hook sees it (and may undo it).
    Info& child = Checked(childEntityId, "attach");
    Info& parent = Checked(parentEntityId, "attach to");
    child.hasParent = true;
    child.parentId = parentEntityId;
    parent.children.push_back(childEntityId);
    // Owned copies: OnAttachTo may hide either entity and erase its record, but OnAttached still
    // runs on both afterwards.
    std::shared_ptr<fw::Entity> childEntity = child.entity;
    std::shared_ptr<fw::Entity> parentEntity = parent.entity;
    childEntity->OnAttachTo(*parentEntity, node, userData);
    parentEntity->OnAttached(*childEntity, node, userData);
}

void EntityComponent::DetachEntity(std::int32_t childEntityId, const Any& userData) {
    if (!entities_.count(childEntityId))
        throw FrameworkException("cannot detach " + EntityName(childEntityId) + ": it is not shown");
    Detach(childEntityId, userData);
}

void EntityComponent::DetachChildEntities(std::int32_t parentEntityId, const Any& userData) {
    auto it = entities_.find(parentEntityId);
    if (it == entities_.end())
        throw FrameworkException("cannot detach the children of " + EntityName(parentEntityId) + ": it is not shown");
    std::vector<std::int32_t> children = it->second.children;
    for (std::int32_t child : children) Detach(child, userData);
}

void EntityComponent::Detach(std::int32_t childEntityId, const Any& userData) {
    auto c = entities_.find(childEntityId);
    if (c == entities_.end() || !c->second.hasParent) return;
    // Cleared before the hooks so that a hook detaching the same child again does nothing. The
    // parentId stays behind and has a meaning only while hasParent is true.
    c->second.hasParent = false;
    std::shared_ptr<fw::Entity> childEntity = c->second.entity;
    auto p = entities_.find(c->second.parentId);
    if (p == entities_.end()) return;
    auto& siblings = p->second.children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), childEntityId), siblings.end());
    std::shared_ptr<fw::Entity> parentEntity = p->second.entity;
    childEntity->OnDetachFrom(*parentEntity, userData);
    parentEntity->OnDetached(*childEntity, userData);
}

// ---- queries

bool EntityComponent::HasEntity(std::int32_t entityId) const { return entities_.count(entityId) != 0; }

bool EntityComponent::HasEntity(const std::string& entityAssetName) const {
    for (const auto& g : groups_)
        if (g->HasEntity(entityAssetName)) return true;
    return false;
}

bool EntityComponent::IsLoadingEntity(std::int32_t entityId) const { return loading_.count(entityId) != 0; }

std::shared_ptr<fw::Entity> EntityComponent::GetEntity(std::int32_t entityId) const {
    auto it = entities_.find(entityId);
    // An entity whose hide is in progress is still returned, as its record is erased only after
    // OnHide.
    return it == entities_.end() ? nullptr : it->second.entity;
}

std::vector<std::shared_ptr<fw::Entity>> EntityComponent::GetEntities(const std::string& entityAssetName) const {
    std::vector<std::shared_ptr<fw::Entity>> out;
    for (const auto& g : groups_)
        for (const auto& e : g->entities_)
            if (e->EntityAssetName() == entityAssetName) out.push_back(e);
    return out;
}

std::vector<std::shared_ptr<fw::Entity>> EntityComponent::GetAllLoadedEntities() const {
    std::vector<std::shared_ptr<fw::Entity>> out;
    out.reserve(entities_.size());
    for (const auto& g : groups_) out.insert(out.end(), g->entities_.begin(), g->entities_.end());
    return out;
}

bool EntityComponent::IsValidEntity(const std::shared_ptr<fw::Entity>& entity) const {
    if (IsNull(entity)) return false;
    auto it = entities_.find(entity->Id());
    // A matching id is not enough: a hidden instance keeps its last id, which another instance may
    // have taken since.
    return it != entities_.end() && it->second.entity == entity;
}

std::shared_ptr<fw::Entity> EntityComponent::GetParentEntity(std::int32_t childEntityId) const {
    auto it = entities_.find(childEntityId);
    if (it == entities_.end() || !it->second.hasParent) return nullptr;
    return GetEntity(it->second.parentId);
}

std::vector<std::shared_ptr<fw::Entity>> EntityComponent::GetChildEntities(std::int32_t parentEntityId) const {
    std::vector<std::shared_ptr<fw::Entity>> out;
    auto it = entities_.find(parentEntityId);
    if (it == entities_.end()) return out;
    for (std::int32_t child : it->second.children)
        if (auto e = GetEntity(child)) out.push_back(e);
    return out;
}

// ---- frame

void EntityComponent::Update() {
    // Recycling comes first, so instances hidden since the last frame are handled before the
    // groups tick; records of destroyed objects are then dropped before anything is updated.
    RecycleHidden();
    ForgetDestroyed();
    float elapse = Time::DeltaTime();
    float realElapse = Time::UnscaledDeltaTime();
    float now = Time::RealtimeSinceStartup();
    for (const auto& g : groups_) g->Tick(realElapse, now);

    // The loop runs over a snapshot, since an OnUpdate may show or hide entities and so change the
    // groups' lists. An entity shown by such an update gets its own first update in the next
    // frame.
    scratch_.clear();
    for (const auto& g : groups_) scratch_.insert(scratch_.end(), g->entities_.begin(), g->entities_.end());
    for (const auto& e : scratch_) {
        // Entities hidden by an earlier update of this frame are skipped.
        auto it = entities_.find(e->Id());
        // Compares instances as well as ids: if entity 4 is hidden and shown again during this
        // loop, the record under 4 holds another instance and the old one is skipped.
        if (it == entities_.end() || it->second.entity != e || it->second.hiding || e->IsDestroyed()) continue;
        e->OnUpdate(elapse, realElapse);
    }
    scratch_.clear();
}

void EntityComponent::RecycleHidden() {
    if (recycleQueue_.empty()) return;
    // The swap leaves recycleQueue_ free to take entities that an OnRecycle hook hides while this
    // loop runs over scratch_; they are dealt with by a later call.
    std::swap(scratch_, recycleQueue_);
    float now = Time::RealtimeSinceStartup();
    for (const auto& entity : scratch_) {
        auto object = IsNull(entity) ? nullptr : entity->Handle();
        if (!object) continue;  // destroyed by others: the pool forgets it
        // The logic hears of the recycling before its object is switched off. Unspawn comes after
        // the object is inactive and back under its holder, so a later show starts from that
        // state.
        entity->OnRecycle();
        object->SetActive(false);
        auto group = entity->GetEntityGroup();
        if (!group) continue;
        if (auto holder = group->Holder(); holder && object->Parent() != holder)
            object->GetTransform()->SetParent(holder->GetTransform());
        group->pool_.Unspawn(*object, now);
        group->pool_.ReleaseOverCapacity();
    }
    scratch_.clear();
}

void EntityComponent::ForgetDestroyed() {
    // Ids are collected first because erasing a record during the loop over entities_ would
    // invalidate its iterator. Records marked as hiding are left to Hide, which erases them
    // itself.
    std::vector<std::int32_t> gone;
    for (const auto& [id, info] : entities_)
        if (!info.hiding && (IsNull(info.entity) || !info.entity->Handle())) gone.push_back(id);
    for (std::int32_t id : gone) {
        auto it = entities_.find(id);
        if (it == entities_.end()) continue;
        FrameworkLog::Warning(EntityName(id) + " of " + Quoted(it->second.entity->EntityAssetName()) +
                              " was destroyed without being hidden; the entity manager forgets it");
        // The logic gets no hooks and no hide event is raised, since the object is already gone;
        // only the links to parent and children, the group entry and the record are removed.
        if (it->second.hasParent)
            if (auto p = entities_.find(it->second.parentId); p != entities_.end()) {
                auto& siblings = p->second.children;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
            }
        for (std::int32_t child : it->second.children)
            if (auto c = entities_.find(child); c != entities_.end()) c->second.hasParent = false;
        if (auto group = it->second.entity->GetEntityGroup()) group->RemoveEntity(*it->second.entity);
        entities_.erase(it);
    }
    if (!gone.empty())
        for (const auto& g : groups_) g->pool_.DropDestroyed();
}

void EntityComponent::Fire(const std::shared_ptr<GameEventArgs>& e) {
    // The event component is cached weakly and looked up again when the cache is empty or has
    // expired. Without one, the arguments go straight back to the reference pool and the warning
    // appears only once.
    auto events = eventComponent_.Lock();
    if (!events) {
        events = ComponentRegistry::Get<EventComponent>();
        eventComponent_ = events;
    }
    if (!events) {
        if (!warnedNoEventComponent_) {
            warnedNoEventComponent_ = true;
            FrameworkLog::Warning("the entity manager raises no events: there is no event component");
        }
        ReferencePool::Release(e);
        return;
    }
    events->Fire(SharedAs<Object>(), e);
}

// ---- shutdown

void EntityComponent::Shutdown() {
    if (shutDown_) return;
    // Set first because the steps below depend on it: Show refuses new entities, OnHide is told of
    // the shutdown, and Hide raises no events.
    shutDown_ = true;
    // Loads still pending find no entry when they arrive, so LoadSucceeded releases their assets.
    loading_.clear();
    std::exception_ptr error;
    for (const auto& e : GetAllLoadedEntities()) {
        // Parents hide their children first, so some are gone by the time they come up.
        if (entities_.count(e->Id()) && entities_.at(e->Id()).entity == e) Capture(error, [&] { Hide(e->Id(), Any()); });
    }
    // The instances just hidden are recycled here rather than in a later Update, so that they go
    // through OnRecycle and Unspawn before the pools release what they hold.
    Capture(error, [&] { RecycleHidden(); });
    for (const auto& g : groups_) g->pool_.ReleaseAll();
    if (error) std::rethrow_exception(error);
}

void EntityComponent::OnShutdown(ShutdownType /*shutdownType*/) { Shutdown(); }

void EntityComponent::OnDestroy() {
    // The base class has to run its own OnDestroy even if a logic throws during Shutdown, so the
    // exception is held back until then. After an earlier OnShutdown, the call to Shutdown returns
    // at once.
    std::exception_ptr error;
    Capture(error, [&] { Shutdown(); });
    FrameworkComponent::OnDestroy();
    if (error) std::rethrow_exception(error);
}

}  // namespace vornel::fw

/*
 * Binds a scene object to the logic that gives it behaviour and passes the manager's calls on to
 * that logic. Prepare has to succeed before a show: it stores the id, asset and group and settles
 * which logic component is in use, and OnShow then gives a new logic its OnInit first. The hooks
 * fetch the logic through Logic or test it for destruction, so a call on an entity whose logic is
 * gone does nothing.
 */
#include "platform/framework/entity/Entity.h"

#include "platform/core/Type.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/entity/EntityGroup.h"
#include "platform/framework/entity/EntityLogic.h"

namespace vornel::fw {

const TypeInfo* Entity::Type() const { return TypeRegistry::Instance().Find<Entity>(); }

std::shared_ptr<EntityGroup> Entity::GetEntityGroup() const { return entityGroup_.lock(); }

std::shared_ptr<EntityLogic> Entity::Logic() const { return IsNull(logic_) ? nullptr : logic_; }

std::shared_ptr<SceneObject> Entity::Handle() const { return GetSceneObject(); }

std::shared_ptr<EntityLogic> Entity::Prepare(std::int32_t entityId, const std::string& entityAssetName,
                                             const std::shared_ptr<EntityGroup>& entityGroup,
                                             const TypeInfo& logicType, std::string& error) {
    id_ = entityId;
    entityAssetName_ = entityAssetName;
    entityGroup_ = entityGroup;
    auto object = GetSceneObject();
    if (!object) {
        error = "the entity's object has been destroyed";
        return nullptr;
    }
    // Accepts a live component of the wanted type or a subclass: a request for a base type keeps a
    // derived logic that is already there, while a request for the derived type turns the base one
    // down.
    auto fits = [&](const Component& c) { return c.Type() && c.Type()->IsA(logicType) && !c.IsDestroyed(); };
    if (logic_ && fits(*logic_)) return logic_;
    if (!IsNull(logic_)) SceneObject::DestroyImmediate(logic_);
    logic_.reset();
    // OnInit is due once per logic component, not per show; the early return above leaves the flag
    // alone for a reused logic, and only a change of logic clears it.
    logicInitialized_ = false;
    std::shared_ptr<Component> found;
    for (const auto& c : object->Components())
        if (fits(*c)) {
            found = c;
            break;
        }
    if (!found) found = object->AddComponent(logicType);
    logic_ = std::dynamic_pointer_cast<EntityLogic>(found);
    if (!logic_) error = "cannot add the entity logic '" + logicType.Name() + "' to the entity's object";
    return logic_;
}

void Entity::OnShow(const Any& userData) {
    auto logic = Logic();
    if (!logic) return;
    if (!logicInitialized_) {
        logicInitialized_ = true;
        logic->OnInit(userData);
    }
    logic->OnShow(userData);
}

void Entity::OnHide(bool isShutdown, const Any& userData) {
    if (auto logic = Logic()) logic->OnHide(isShutdown, userData);
}

void Entity::OnRecycle() {
    if (auto logic = Logic()) {
        logic->OnRecycle();
        // Pooled instances are never available, whatever the logic did.
        logic->available_ = false;
        logic->visible_ = false;
    }
}

void Entity::OnAttached(const Entity& childEntity, const std::shared_ptr<Transform>& parentTransform,
                        const Any& userData) {
    if (auto logic = Logic()) logic->OnAttached(childEntity.Logic(), parentTransform, userData);
}

void Entity::OnDetached(const Entity& childEntity, const Any& userData) {
    if (auto logic = Logic()) logic->OnDetached(childEntity.Logic(), userData);
}

void Entity::OnAttachTo(const Entity& parentEntity, const std::shared_ptr<Transform>& parentTransform,
                        const Any& userData) {
    if (auto logic = Logic()) logic->OnAttachTo(parentEntity.Logic(), parentTransform, userData);
}

void Entity::OnDetachFrom(const Entity& parentEntity, const Any& userData) {
    if (auto logic = Logic()) logic->OnDetachFrom(parentEntity.Logic(), userData);
}

void Entity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    // Reads the member directly instead of calling Logic, which would copy the shared pointer for
    // every entity in every frame.
    if (logic_ && !logic_->IsDestroyed()) logic_->OnUpdate(elapseSeconds, realElapseSeconds);
}

}  // namespace vornel::fw

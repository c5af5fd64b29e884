/*
 * Gives the base behaviour of an entity's logic: OnInit looks up the transform and entity, OnShow
 * and OnHide switch the object on and off, and the attach hooks move it in the hierarchy.
 * Overrides rely on the base versions for this state.
 */
#include "platform/framework/entity/EntityLogic.h"

#include "platform/core/Type.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/entity/Entity.h"
#include "platform/framework/entity/EntityGroup.h"

namespace vornel::fw {

const TypeInfo* EntityLogic::Type() const { return TypeRegistry::Instance().Find<EntityLogic>(); }

std::shared_ptr<fw::Entity> EntityLogic::GetEntity() const { return entity_.Lock(); }

void EntityLogic::SetVisible(bool visible) {
    if (!available_) {
        FrameworkLog::Warning("entity '" + Name() + "' is not available.");
        return;
    }
    // Repeated calls with the same value do not reach InternalSetVisible.
    if (visible_ == visible) return;
    visible_ = visible;
    InternalSetVisible(visible);
}

std::shared_ptr<Transform> EntityLogic::CachedTransform() const {
    auto t = cachedTransform_.lock();
    // A pointer that still locks but counts as null for the engine is returned as plain nullptr.
    return IsNull(t) ? nullptr : t;
}

void EntityLogic::OnInit(const Any& /*userData*/) {
    if (cachedTransform_.expired()) cachedTransform_ = GetTransform();
    entity_ = GetComponent<fw::Entity>();
}

void EntityLogic::OnShow(const Any& /*userData*/) {
    available_ = true;
    // Cleared so that SetVisible sees a change and activates the object; available_ must already
    // be true, or it would only warn.
    visible_ = false;
    SetVisible(true);
}

void EntityLogic::OnHide(bool /*isShutdown*/, const Any& /*userData*/) {
    // Must come before available_ is cleared, for the same reason.
    SetVisible(false);
    available_ = false;
}

void EntityLogic::OnAttachTo(const std::shared_ptr<EntityLogic>& /*parentEntity*/,
                             const std::shared_ptr<Transform>& parentTransform, const Any& /*userData*/) {
    if (auto t = CachedTransform(); t && !IsNull(parentTransform)) t->SetParent(parentTransform);
}

void EntityLogic::OnDetachFrom(const std::shared_ptr<EntityLogic>& /*parentEntity*/, const Any& /*userData*/) {
    auto t = CachedTransform();
    auto entity = GetEntity();
    auto group = entity ? entity->GetEntityGroup() : nullptr;
    auto holder = group ? group->Holder() : nullptr;
    // If the entity, group or holder is gone, the object stays under its present parent.
    if (t && holder) t->SetParent(holder->GetTransform());
}

void EntityLogic::InternalSetVisible(bool visible) {
    if (auto object = GetSceneObject()) object->SetActive(visible);
}

}  // namespace vornel::fw

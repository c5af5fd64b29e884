/*
 * Routes the showing and hiding of entities in UI forms through two replaceable functions, and
 * falls back to the entity manager where a slot is empty. The slots are tested separately, so
 * installing just one of them leaves the other on its default.
 */
#include "src/ui/UIEntityHooks.h"

#include "platform/framework/entity/EntityComponent.h"
#include "src/app/ClientApp.h"
#include "src/ui/UIModelLogic.h"

namespace vornel::game {

namespace {

std::int32_t lastId = -2;

UIEntityHooks::ShowEmpty& ShowSlot() {
    static UIEntityHooks::ShowEmpty slot;
    return slot;
}

UIEntityHooks::SafeHide& HideSlot() {
    static UIEntityHooks::SafeHide slot;
    return slot;
}

}  // namespace

void UIEntityHooks::Install(ShowEmpty show, SafeHide hide) {
    ShowSlot() = std::move(show);
    HideSlot() = std::move(hide);
}

std::int32_t UIEntityHooks::ShowEmptyEntity(const std::string& assetName, const std::string& groupName,
                                            const Any& userData) {
    if (ShowSlot()) return ShowSlot()(assetName, groupName, userData);
    auto entities = ClientApp::Entity.Lock();
    if (!entities) return -1;
    // Decrementing before use makes the first id -3 and the next -4, and leaves -1 free as the
    // failure result. An exception from ShowEntity still uses the id up.
    const std::int32_t id = --lastId;
    entities->ShowEntity<UIModelLogic>(id, assetName, groupName, userData);
    return id;
}

void UIEntityHooks::SafeHideEntity(std::int32_t entityId) {
    if (HideSlot()) {
        HideSlot()(entityId);
        return;
    }
    auto entities = ClientApp::Entity.Lock();
    if (entities && (entities->HasEntity(entityId) || entities->IsLoadingEntity(entityId)))
        entities->HideEntity(entityId);
}

void UIEntityHooks::ResetIds() { lastId = -2; }

}  // namespace vornel::game

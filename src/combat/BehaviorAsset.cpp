/*
 * Hands out scene objects that carry a behaviour tree and takes them back for reuse. AddBehavior
 * registers an asset, GetAsset takes an idle holder from the key's pool or builds one through
 * GetBehaviorItem, and returnPoolItem resets the holder and puts it back. The same key must be
 * used throughout, since it is what ties the three maps together.
 */
#include "src/combat/BehaviorAsset.h"

#include <algorithm>

#include "platform/behavior/BehaviorComponent.h"
#include "platform/behavior/TreeAsset.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace vornel::game {

void BehaviorAsset::AddBehavior(const std::string& key, const std::shared_ptr<bt::TreeAsset>& asset) {
    if (!asset) return;
    BehaviorDic.try_emplace(key, asset);
}

std::shared_ptr<SceneObject> BehaviorAsset::GetAsset(const std::string& key) {
    auto registered = BehaviorDic.find(key);
    if (registered == BehaviorDic.end() || !registered->second) return nullptr;
    // Creates the empty list on first use, which is what later lets returnPoolItem accept holders
    // of this key.
    auto& pool = BehaviorPool[key];
    // A holder someone else destroyed while it was idle is dropped rather than handed out as none.
    while (!pool.empty()) {
        // With A and B idle in that order, A is handed out and B remains for the next call.
        auto holder = pool.front().Lock();
        pool.erase(pool.begin());
        if (!holder) continue;
        holder->SetActive(true);
        return holder;
    }
    return GetBehaviorItem(key, registered->second);
}

std::shared_ptr<SceneObject> BehaviorAsset::GetBehaviorItem(const std::string& key,
                                                            const std::shared_ptr<bt::TreeAsset>& asset) {
    if (!asset) return nullptr;
    auto holder = SceneObject::Create(asset->BehaviorName());
    auto tree = holder->AddComponent<bt::BehaviorComponent>();
    // Activating a pooled holder must never start its tree: only its owner enables it.
    tree->SetStartWhenEnabled(false);
    tree->SetAsset(asset);
    AdoptHolder(*holder);
    // Recorded before the owner can change the variables, and only once per key; a tree without
    // variables records an empty list, which still counts as recorded.
    if (!BehaviorInitPara.contains(key)) RecordInitialValues(key, *tree);
    return holder;
}

bool BehaviorAsset::returnPoolItem(const std::string& key, const std::shared_ptr<SceneObject>& item) {
    if (IsNull(item)) return false;
    auto tree = item->GetComponent<bt::BehaviorComponent>();
    if (!tree) return false;
    auto pool = BehaviorPool.find(key);
    if (pool == BehaviorPool.end()) return false;
    AdoptHolder(*item);
    // Stopped before the reset, so that a running tree cannot write over the restored values.
    tree->DisableBehavior();
    // A variable that was absent when the values were recorded is not reset.
    if (auto recorded = BehaviorInitPara.find(key); recorded != BehaviorInitPara.end())
        for (const auto& kv : recorded->second)
            if (kv) tree->SetVariableValue(kv->k, kv->v);
    item->SetActive(false);
    // Returning a holder twice must not let two owners take it out again.
    auto& holders = pool->second;
    const Ref<SceneObject> ref(item);
    if (std::find(holders.begin(), holders.end(), ref) == holders.end()) holders.push_back(ref);
    return true;
}

void BehaviorAsset::AdoptHolder(SceneObject& holder) {
    // Without an object of its own the component leaves the holder's parent as it is.
    auto self = GetSceneObject();
    if (!self) return;
    holder.GetTransform()->SetParent(self->GetTransform(), false);
}

void BehaviorAsset::RecordInitialValues(const std::string& key, const bt::BehaviorComponent& tree) {
    std::vector<std::shared_ptr<KV>> values;
    for (const auto& variable : tree.GetAllVariables())
        values.push_back(std::make_shared<KV>(variable->Name(), variable->GetValue()));
    BehaviorInitPara.emplace(key, std::move(values));
}

}  // namespace vornel::game

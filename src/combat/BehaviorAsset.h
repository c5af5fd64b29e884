#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/framework/FrameworkComponent.h"

namespace vornel {
class SceneObject;
}

namespace vornel::bt {
class BehaviorComponent;
class TreeAsset;
}  // namespace vornel::bt

namespace vornel::game {

// The registered tree assets and the pool of their holders: scene objects that each carry one behaviour
// component bound to the asset, named with the asset's behaviour name. Idle holders are inactive children of
// this component's object, reused first-out from the front; a returned holder gets back the initial variable
// values recorded from the first holder built for its key. Every map is keyed by the asset's full path.
class BehaviorAsset : public fw::FrameworkComponent {
public:
    // One recorded variable: its name and its value when recorded.
    class KV : public Object {
    public:
        KV() = default;
        KV(std::string name, Any value) : k(std::move(name)), v(std::move(value)) {}
        const TypeInfo* Type() const override;

        std::string k;
        Any v;
    };

    const TypeInfo* Type() const override;

    // Registers the asset under the key; a key already registered (or a null asset) is ignored.
    void AddBehavior(const std::string& key, const std::shared_ptr<bt::TreeAsset>& asset);
    // A holder for the registered asset: the first pooled one, activated, else a new one. None when the key
    // is not registered (and then no pool list is made).
    std::shared_ptr<SceneObject> GetAsset(const std::string& key);
    // Builds a new, active holder below this component's object; the first holder of a key records the
    // initial values. None for a null asset.
    std::shared_ptr<SceneObject> GetBehaviorItem(const std::string& key, const std::shared_ptr<bt::TreeAsset>& asset);
    // Takes a holder back: re-parented below this component's object, its tree disabled and its recorded
    // variables reset, deactivated and appended to the pool. False, leaving the holder untouched, when it has
    // no behaviour component or the key has no pool list (it was never handed out through GetAsset).
    bool returnPoolItem(const std::string& key, const std::shared_ptr<SceneObject>& item);

    std::map<std::string, std::vector<Ref<SceneObject>>> BehaviorPool;
    std::map<std::string, std::vector<std::shared_ptr<KV>>> BehaviorInitPara;
    std::map<std::string, std::shared_ptr<bt::TreeAsset>> BehaviorDic;

private:
    void AdoptHolder(SceneObject& holder);
    void RecordInitialValues(const std::string& key, const bt::BehaviorComponent& tree);
};

}  // namespace vornel::game

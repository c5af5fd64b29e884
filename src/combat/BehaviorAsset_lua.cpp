/*
 * Describes BehaviorAsset and its nested KV to the registry. BehaviorAsset is opened first because
 * KV is placed inside it, and its map fields come last because BehaviorInitPara holds KV records,
 * whose type is described by then.
 */
#include "platform/behavior/RefConvert.h"
#include "platform/behavior/TreeAsset.h"
#include "platform/core/TypeBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabind/ContainerConvert.h"
#include "src/combat/BehaviorAsset.h"

namespace vornel::game {

const TypeInfo* BehaviorAsset::Type() const { return TypeRegistry::Instance().Find<BehaviorAsset>(); }
const TypeInfo* BehaviorAsset::KV::Type() const { return TypeRegistry::Instance().Find<BehaviorAsset::KV>(); }

void ReflectBehaviorAsset() {
    using B = BehaviorAsset;
    // Kept in a variable because the description continues after KV.
    TypeBuilder<B> b("BehaviorAsset");
    b.Base<fw::FrameworkComponent>()
        .Constructor<>()
        .Method("AddBehavior", &B::AddBehavior)
        .Method("GetAsset", &B::GetAsset)
        .Method("GetBehaviorItem", &B::GetBehaviorItem)
        .Method("returnPoolItem", &B::returnPoolItem);
    // The two-argument constructor takes the name and then the value, in the order of k and v.
    TypeBuilder<B::KV>("KV")
        .NestedIn<B>()
        .Constructor<>()
        .Constructor<std::string, Any>()
        .Field("k", &B::KV::k)
        .Field("v", &B::KV::v);
    // Live views of the maps; the maps themselves are not replaced from scripts.
    b.Field("BehaviorPool", &B::BehaviorPool, false)
        .Field("BehaviorInitPara", &B::BehaviorInitPara, false)
        .Field("BehaviorDic", &B::BehaviorDic, false);
}

}  // namespace vornel::game

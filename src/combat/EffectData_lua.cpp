#include "platform/core/TypeBuilder.h"
#include "src/combat/EffectData.h"

namespace vornel::game {

const TypeInfo* EffectData::Type() const { return TypeRegistry::Instance().Find<EffectData>(); }

void ReflectEffectData() {
    // Without arguments too, so that tree assets can write an effect as a table of its fields.
    TypeBuilder<EffectData>("EffectData")
        .Constructor<std::string>()
        .Constructor<>()
        .Field("EffectAssetName", &EffectData::EffectAssetName)
        .Field("GroupName", &EffectData::GroupName);
}

}  // namespace vornel::game

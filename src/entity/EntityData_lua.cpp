/*
 * Describes the entity record to scripts, which can create it empty or from four values.
 */
#include "platform/core/TypeBuilder.h"
#include "src/entity/EntityData.h"

namespace vornel::game {

const TypeInfo* EntityData::Type() const { return TypeRegistry::Instance().Find<EntityData>(); }

void ReflectEntityData() {
    // The three leading arguments are asset, group and module, all strings, so swapping two of
    // them raises no type error.
    TypeBuilder<EntityData>("EntityData")
        .Constructor<>()
        .Constructor<std::string, std::string, std::string, Any>()
        .Field("AssetName", &EntityData::AssetName)
        .Field("fn", &EntityData::fn)
        .Field("id", &EntityData::id)
        .Field("UserData", &EntityData::UserData)
        .Field("GroupName", &EntityData::GroupName);
}

}  // namespace vornel::game

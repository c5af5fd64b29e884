/*
 * Registers BehaviorData with its three fields and two constructors, of which the one without a
 * group leaves Group at 0, and answers Type() from the registry.
 */
#include "platform/core/TypeBuilder.h"
#include "src/combat/BehaviorData.h"

namespace vornel::game {

const TypeInfo* BehaviorData::Type() const { return TypeRegistry::Instance().Find<BehaviorData>(); }

void ReflectBehaviorData() {
    using D = BehaviorData;
    TypeBuilder<D>("BehaviorData")
        .Constructor<std::shared_ptr<Object>, std::string>()
        .Constructor<std::shared_ptr<Object>, std::string, std::int32_t>()
        .Field("Behavior", &D::Behavior)
        .Field("BehaviorName", &D::BehaviorName)
        .Field("Group", &D::Group);
}

}  // namespace vornel::game

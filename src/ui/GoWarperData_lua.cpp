/*
 * Describes the pairing of a graph element with script data to the type registry.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/UiGraph.h"
#include "src/ui/GoWarperData.h"

namespace vornel::game {

const TypeInfo* GoWarperData::Type() const { return TypeRegistry::Instance().Find<GoWarperData>(); }

void ReflectGoWarperData() {
    using D = GoWarperData;
    // The class has no default constructor, so both values are given at creation.
    TypeBuilder<D>("GoWarperData")
        .Constructor<std::shared_ptr<ui::UiGraph>, Any>()
        .Field("ui", &D::ui)
        .Field("userData", &D::userData);
}

}  // namespace vornel::game

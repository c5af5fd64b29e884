/*
 * Registers the native form logic with the reflection registry, its id, assets and name as fields.
 * MainWin is bound through its getter alone, because the member behind it is protected.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/UiComponent.h"
#include "src/ui/UIAssets.h"
#include "src/ui/UINativeLogic.h"

namespace vornel::game {

const TypeInfo* UINativeLogic::Type() const { return TypeRegistry::Instance().Find<UINativeLogic>(); }

void ReflectUINativeLogic() {
    using L = UINativeLogic;
    TypeBuilder<L>("UINativeLogic")
        .Base<Component>()
        .Constructor<>()
        .Field("Id", &L::Id)
        .Field("m_Assets", &L::m_Assets)
        .Field("UIName", &L::UIName)
        .Property("MainWin", &L::MainWin);
}

}  // namespace vornel::game

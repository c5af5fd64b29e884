/*
 * Registers UIAssets in the type registry, so that scripts can create it as a component, use its
 * two fields and GetAsset, and read the package through a getter that offers no way to set it.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/ContainerConvert.h"
#include "platform/uikit/UiPackage.h"
#include "src/ui/UIAssets.h"

namespace vornel::game {

const TypeInfo* UIAssets::Type() const { return TypeRegistry::Instance().Find<UIAssets>(); }

void ReflectUIAssets() {
    using A = UIAssets;
    auto b = TypeBuilder<A>("UIAssets");
    b.Base<Component>()
        .Constructor<>()
        .Field("PackageName", &A::PackageName)
        .Field("Depends", &A::Depends)
        .Method("GetAsset", &A::GetAsset);
    reflection::ReadOnly<A, std::shared_ptr<ui::UiPackage>>(b.Info(), "Package", [](A& a) { return a.Package(); });
}

}  // namespace vornel::game

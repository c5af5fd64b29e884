/*
 * Registers ShaderVariantCollection for reflection. Counts and marks are read-only, and WarmUp is
 * the one registered member that changes state; Parse and the counter reset are not registered.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/ShaderVariantCollection.h"

namespace vornel {

void ReflectShaderVariantCollection() {
    using S = ShaderVariantCollection;
    TypeBuilder<S>("ShaderVariantCollection")
        .Property("name", &S::Name)
        .Property("ShaderCount", &S::ShaderCount)
        .Property("VariantCount", &S::VariantCount)
        .Property("IsWarmedUp", &S::IsWarmedUp)
        .Method("WarmUp", &S::WarmUp)
        .StaticProperty("WarmedUpCount", &S::WarmedUpCount);
}

}  // namespace vornel

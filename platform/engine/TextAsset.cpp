/*
 * Looks up the reflected type of TextAsset in the type registry.
 */
#include "platform/engine/TextAsset.h"

#include "platform/core/Type.h"

namespace vornel {

const TypeInfo* TextAsset::Type() const { return TypeRegistry::Instance().Find<TextAsset>(); }

}  // namespace vornel

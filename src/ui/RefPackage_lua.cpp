/*
 * Describes the shared package entry to the type registry.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/UiPackage.h"
#include "src/ui/RefPackage.h"

namespace vornel::game {

const TypeInfo* RefPackage::Type() const { return TypeRegistry::Instance().Find<RefPackage>(); }

void ReflectRefPackage() {
    // Only the default constructor is registered, so an entry made by script starts with no
    // package and a count of 1.
    TypeBuilder<RefPackage>("RefPackage")
        .Constructor<>()
        .Field("package", &RefPackage::package)
        .Field("refcount", &RefPackage::refcount);
}

}  // namespace vornel::game

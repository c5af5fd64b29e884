/*
 * Describes the loader to the type registry as a kind of UiLoader.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/Texture2D.h"
#include "src/ui/LoaderExtension.h"

namespace vornel::game {

const TypeInfo* LoaderExtension::Type() const { return TypeRegistry::Instance().Find<LoaderExtension>(); }

void ReflectLoaderExtension() {
    // Scripts reach texture2D here, which LoadExternal reads when the load runs.
    TypeBuilder<LoaderExtension>("LoaderExtension")
        .Base<ui::UiLoader>()
        .Constructor<>()
        .Field("texture2D", &LoaderExtension::texture2D);
}

}  // namespace vornel::game

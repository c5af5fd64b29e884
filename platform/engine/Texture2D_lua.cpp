#include "platform/core/TypeBuilder.h"
#include "platform/engine/Texture2D.h"

namespace vornel {

void ReflectTexture2D() {
    TypeBuilder<Texture2D>("Texture2D")
        .Constructor<std::int32_t, std::int32_t>()
        .Property("name", &Texture2D::Name, &Texture2D::SetName)
        .Property("width", &Texture2D::Width)
        .Property("height", &Texture2D::Height);
}

}  // namespace vornel

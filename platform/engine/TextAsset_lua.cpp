/*
 * Registers TextAsset for reflection, read-only; reading "text" builds a new string from the
 * bytes.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/TextAsset.h"

namespace vornel {

void ReflectTextAsset() {
    TypeBuilder<TextAsset>("TextAsset")
        .Property("name", &TextAsset::Name)
        .Property("text", &TextAsset::Text)
        .Property("bytes", &TextAsset::GetBytes);
}

}  // namespace vornel

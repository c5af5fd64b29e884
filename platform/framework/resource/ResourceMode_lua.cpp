/*
 * Describes the ResourceMode enum to reflection as pairs of a name and its integer value.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/resource/ResourceMode.h"

namespace vornel::fw {

void ReflectResourceMode() {
    // Each value is read from its enumerator, so renumbering carries over, but a new enumerator
    // needs its own entry. A scoped enum has no implicit conversion to an integer, hence the
    // casts.
    ReflectEnum<ResourceMode>("ResourceMode", {
                                                  {"Unspecified", static_cast<std::int64_t>(ResourceMode::Unspecified)},
                                                  {"Package", static_cast<std::int64_t>(ResourceMode::Package)},
                                                  {"Updatable", static_cast<std::int64_t>(ResourceMode::Updatable)},
                                                  {"UpdatableWhilePlaying",
                                                   static_cast<std::int64_t>(ResourceMode::UpdatableWhilePlaying)},
                                              });
}

}  // namespace vornel::fw

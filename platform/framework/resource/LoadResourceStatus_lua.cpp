/*
 * Publishes the LoadResourceStatus enumerators by name, widening each 32-bit value to the 64-bit
 * integer that the enum registration is given.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/resource/LoadResourceStatus.h"

namespace vornel::fw {

void ReflectLoadResourceStatus() {
    using S = LoadResourceStatus;
    // The strings are independent of the C++ names, so adding or renaming a status means changing
    // this table as well.
    ReflectEnum<S>("LoadResourceStatus", {
                                             {"NotExist", static_cast<std::int64_t>(S::NotExist)},
                                             {"NotReady", static_cast<std::int64_t>(S::NotReady)},
                                             {"DependencyError", static_cast<std::int64_t>(S::DependencyError)},
                                             {"TypeError", static_cast<std::int64_t>(S::TypeError)},
                                             {"AssetError", static_cast<std::int64_t>(S::AssetError)},
                                         });
}

}  // namespace vornel::fw

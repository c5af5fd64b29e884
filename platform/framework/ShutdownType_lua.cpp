/*
 * Registers the ShutdownType values with the reflection system by name.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/ShutdownType.h"

namespace vornel::fw {

void ReflectShutdownType() {
    // A scoped enum does not convert to an integer implicitly, so each value is cast. A new
    // enumerator must be added here to be registered.
    ReflectEnum<ShutdownType>("ShutdownType", {
                                                  {"None", static_cast<std::int64_t>(ShutdownType::None)},
                                                  {"Restart", static_cast<std::int64_t>(ShutdownType::Restart)},
                                                  {"Quit", static_cast<std::int64_t>(ShutdownType::Quit)},
                                              });
}

}  // namespace vornel::fw

/*
 * Registers the names and values of CheckVersionListResult for reflection. The numbers come from
 * the enum itself, so they follow it, but a new enumerator needs its own entry here.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/resource/CheckVersionListResult.h"

namespace vornel::fw {

void ReflectCheckVersionListResult() {
    using C = CheckVersionListResult;
    ReflectEnum<C>("CheckVersionListResult", {
                                                 {"Updated", static_cast<std::int64_t>(C::Updated)},
                                                 {"NeedUpdate", static_cast<std::int64_t>(C::NeedUpdate)},
                                             });
}

}  // namespace vornel::fw

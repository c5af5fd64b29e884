/*
 * Registers DownloadCheck with the reflection system.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/download/DownloadCheck.h"

namespace vornel::fw {

void ReflectDownloadCheck() {
    using C = DownloadCheck;
    // Assigning HashCode alone does not enable the CRC test; CheckHashCode must be set as well,
    // which the two-argument constructor does itself.
    TypeBuilder<C>("DownloadCheck")
        .Constructor<>()
        .Constructor<std::int64_t>()
        .Constructor<std::int64_t, std::int32_t>()
        .Field("Length", &C::Length)
        .Field("HashCode", &C::HashCode)
        .Field("CheckHashCode", &C::CheckHashCode)
        .Field("MD5", &C::MD5)
        .Property("IsEmpty", &C::IsEmpty);
}

}  // namespace vornel::fw

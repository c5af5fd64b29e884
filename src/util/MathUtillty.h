#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Vector3.h"

namespace vornel {
class Transform;
}

namespace vornel::game {

// Small numeric helpers for scripts and the runtime.
class MathUtillty {
public:
    // A byte count as text: up to 1024 the value itself followed by "B" ("1024B"), above it kilobytes with three
    // decimals ("2.000KB"), above 1024 KB megabytes ("3.000MB"); larger values stay in megabytes. The value is
    // computed in single precision and the decimals are rounded half away from zero.
    static std::string GetSizeString(float bytes);

    // start + distance along the forward axis turned by the Euler angles (degrees).
    static Vector3 GetDirectionPoint(const Vector3& start, const Vector3& angles, float distance);
    // The transform's position + distance along `direction` (normalized) turned by the transform's Euler angles;
    // the zero vector for a missing transform.
    static Vector3 GetDirectionDistance(const std::shared_ptr<Transform>& transform, const Vector3& direction,
                                        float distance);

    // `length` characters picked uniformly from `custom` followed by the requested sets, in this order: digits,
    // "a".."z", "A".."Z", and the 32 ASCII punctuation characters in code order. The generator is seeded from
    // four bytes of the system's random source. None for a length of 0 or less; throws std::invalid_argument
    // when the set is empty and length is above 0.
    static std::optional<std::string> GetRandomString(std::int32_t length, bool useNum, bool useLow, bool useUpp,
                                                      bool useSpe, const std::string& custom);
    // The character set GetRandomString picks from.
    static std::string RandomCharacterSet(bool useNum, bool useLow, bool useUpp, bool useSpe,
                                          const std::string& custom);
    // The same picks from a given seed (the seed GetRandomString takes from the system).
    static std::optional<std::string> RandomString(std::uint32_t seed, std::int32_t length, const std::string& set);
};

}  // namespace vornel::game

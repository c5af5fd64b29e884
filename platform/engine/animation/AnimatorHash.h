#pragma once

#include <cstdint>
#include <string>

namespace vornel {

// The number animators use for a state or tag name: the CRC-32 of its UTF-8 bytes as a signed 32-bit number.
std::int32_t AnimatorNameHash(const std::string& name);

}  // namespace vornel

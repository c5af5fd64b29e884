#pragma once

#include <cstdint>
#include <string>

namespace vornel {

// The number animators use for a state, tag or parameter name: the CRC-32 of its UTF-8 bytes as a signed 32-bit
// number. A state's full path is "Base Layer." followed by its name.
std::int32_t AnimatorNameHash(const std::string& name);
inline constexpr const char* kAnimatorLayerPrefix = "Base Layer.";

}  // namespace vornel

#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace vornel {

// A set of the 32 layers as bits, and the process-wide table of layer names (layer 0 is "Default").
struct LayerMask {
    using IsValueType = void;

    std::int32_t value = 0;

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1) != 0; }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;

    // -1 for an unknown or empty name.
    static int NameToLayer(const std::string& name);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Names a layer (an empty name clears it); false for an out-of-range layer.
    static bool SetLayerName(int layer, const std::string& name);
    // The mask of the named layers; unknown names are skipped.
    static std::int32_t GetMask(std::initializer_list<std::string> names);
    static void ResetLayerNames();
};

}  // namespace vornel

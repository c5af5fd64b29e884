/*
 * Translates between layer numbers and names through one mutex-guarded table of 32 slots, and
 * builds bit masks from names.
 */
#include "platform/engine/LayerMask.h"

#include <array>
#include <mutex>

namespace vornel {
namespace {

struct LayerNames {
    std::mutex mutex;
    std::array<std::string, 32> names{"Default"};
};

LayerNames& Names() {
    static LayerNames names;
    return names;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    std::lock_guard lock(Names().mutex);
    for (std::size_t i = 0; i < Names().names.size(); ++i)
        if (Names().names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    std::lock_guard lock(Names().mutex);
    return Names().names[static_cast<std::size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= 32) return false;
    std::lock_guard lock(Names().mutex);
    Names().names[static_cast<std::size_t>(layer)] = name;
    return true;
}

// NameToLayer locks the table for each name, so this must not hold the lock itself. Layers 0 and 3
// give 1 | 8 = 9.
std::int32_t LayerMask::GetMask(std::initializer_list<std::string> names) {
    std::uint32_t mask = 0;
    for (const auto& n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<std::int32_t>(mask);
}

void LayerMask::ResetLayerNames() {
    std::lock_guard lock(Names().mutex);
    Names().names = {"Default"};
}

}  // namespace vornel

/*
 * Fills and resets the event that ends a resource update; Clear puts Result back to its initial
 * false.
 */
#include "platform/framework/resource/ResourceUpdateAllCompleteEventArgs.h"

namespace vornel::fw {

std::shared_ptr<ResourceUpdateAllCompleteEventArgs> ResourceUpdateAllCompleteEventArgs::Fill(bool result) {
    Result = result;
    return SharedAs<ResourceUpdateAllCompleteEventArgs>();
}

void ResourceUpdateAllCompleteEventArgs::Clear() { Result = false; }

}  // namespace vornel::fw

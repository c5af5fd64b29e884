/*
 * Finds a hit's transform through its collider, giving null when the collider counts as null.
 */
#include "platform/engine/physics/RaycastHit.h"

#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"

namespace vornel {

std::shared_ptr<Transform> RaycastHit::GetTransform() const {
    return IsNull(collider) ? nullptr : collider->GetTransform();
}

}  // namespace vornel

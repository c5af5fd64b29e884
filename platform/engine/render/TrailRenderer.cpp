/*
 * Records where the object has been as a queue of timed points: Update drops expired points at the
 * front and adds new ones at the back.
 */
#include "platform/engine/render/TrailRenderer.h"

#include "platform/core/Type.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace vornel {

const TypeInfo* TrailRenderer::Type() const { return TypeRegistry::Instance().Find<TrailRenderer>(); }

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    clock_ = Time::TimeSinceStart();
}

void TrailRenderer::Update() {
    clock_ = Time::TimeSinceStart();
    while (!points_.empty() && clock_ - points_.front().born > time) points_.pop_front();
    auto t = GetTransform();
    if (emitting && t) {
        const Vector3 p = t->Position();
        // An empty trail takes a point without any movement.
        if (points_.empty() || Vector3::Distance(points_.back().position, p) >= minVertexDistance)
            points_.push_back({p, clock_});
    }
    // Waits until emission is off and the last point has expired.
    if (autodestruct && points_.empty() && !emitting)
        if (auto owner = GetSceneObject()) SceneObject::Destroy(owner);
}

void TrailRenderer::Clear() { points_.clear(); }

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= points_.size()) return Vector3::zero;
    return points_[static_cast<std::size_t>(index)].position;
}

}  // namespace vornel

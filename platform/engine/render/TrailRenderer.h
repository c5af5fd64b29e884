#pragma once

#include <deque>

#include "platform/core/Vector3.h"
#include "platform/engine/render/Renderer.h"

namespace vornel {

// A trail behind a moving object: while emitting, each frame that finds the object at least `minVertexDistance`
// from the last point adds a point, and points older than `time` seconds fade out. Clear removes every point.
class TrailRenderer final : public Renderer {
public:
    const TypeInfo* Type() const override;

    void Update() override;
    void OnEnable() override;

    void Clear();
    int PositionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;

    float time = 5;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool autodestruct = false;

private:
    struct Point {
        Vector3 position;
        double born = 0;
    };
    std::deque<Point> points_;
    double clock_ = 0;
};

}  // namespace vornel

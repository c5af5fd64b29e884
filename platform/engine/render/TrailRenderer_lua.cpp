/*
 * Registers the trail's settings as writable fields and its point count as a property without a
 * setter, so scripts change the points only through Clear or by letting Update run.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/render/TrailRenderer.h"

namespace vornel {

void ReflectTrailRenderer() {
    TypeBuilder<TrailRenderer>("TrailRenderer")
        .Base<Renderer>()
        .Constructor<>()
        .Field("time", &TrailRenderer::time)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("autodestruct", &TrailRenderer::autodestruct)
        .Property("positionCount", &TrailRenderer::PositionCount)
        .Method("GetPosition", &TrailRenderer::GetPosition)
        .Method("Clear", &TrailRenderer::Clear);
}

}  // namespace vornel

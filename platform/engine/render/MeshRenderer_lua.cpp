/*
 * Registers MeshRenderer for reflection, derived from Renderer and constructible without
 * arguments.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/render/MeshRenderer.h"

namespace vornel {

void ReflectMeshRenderer() { TypeBuilder<MeshRenderer>("MeshRenderer").Base<Renderer>().Constructor<>(); }

}  // namespace vornel

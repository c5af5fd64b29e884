/*
 * Registers the video holder with the reflection registry, with a default constructor and its
 * scene object as a field.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/SceneObject.h"
#include "src/ui/videoRes.h"

namespace vornel::game {

const TypeInfo* videoRes::Type() const { return TypeRegistry::Instance().Find<videoRes>(); }

void ReflectvideoRes() { TypeBuilder<videoRes>("videoRes").Constructor<>().Field("video", &videoRes::video); }

}  // namespace vornel::game

/*
 * Keeps the volume within 0 to 1.
 */
#include "platform/engine/video/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Type.h"

namespace vornel {

const TypeInfo* AudioSource::Type() const { return TypeRegistry::Instance().Find<AudioSource>(); }

// NaN is tested first because clamp would return it unchanged.
void AudioSource::SetVolume(float volume) { volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

}  // namespace vornel

#pragma once

namespace vornel::fw {

// Describes the sound manager's types (after the resource manager's) and registers the audio clip loaders
// (".wav", ".ogg") with the resource manager; safe to call more than once.
void RegisterSoundTypes();

}  // namespace vornel::fw

/*
 * Registers AudioListener's two statics by address during static initialisation, so the registry
 * refers to the very variables AudioModule reads.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/TypeRegistry.h"

static const bool audio_listener_registered = TypeRegistry::Instance().AddClass("AudioListener", [](ClassBuilder& t) {
  t.Summary("Global volume and pause of all sound.");
  t.Static("volume", &AudioListener::volume);
  t.Static("pause", &AudioListener::pause);
});

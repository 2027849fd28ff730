#pragma once
// The audio platform: clips, a mixer asset with exposed volumes in decibels, and an output device
// that plays clips on voices routed to mixer groups. SDL_mixer stays behind this header; a null
// backend keeps the same timeline when there is no sound at all.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_emitter.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/decibels.h"
#include "engine/audio/voice_handle.h"

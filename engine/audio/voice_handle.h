#pragma once
// One playing clip on the device: its id in the device's voice table (engine/core/handle.h), so a
// handle kept after its voice was stopped or reused reads as "not playing" instead of touching
// whatever plays there now. A default handle is no voice.
#include "engine/core/handle.h"

namespace velmora {

struct VoiceTag;
using VoiceHandle = Handle<VoiceTag>;

}  // namespace velmora

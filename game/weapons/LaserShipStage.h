#pragma once
// Where a live laser ship is in its use, for the state dump: "approaching", "turning", "charging",
// "firing", "orbiting" (the orbiting ship between volleys) or "leaving". Null for any other object.
#include "engine/core/core.h"

namespace velmora {

[[nodiscard]] const char* LaserShipStage(const GameObject& object);

}  // namespace velmora

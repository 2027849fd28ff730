#pragma once
// A ray against the planet's core alone (LayermaskMgr's maskCorePlanet): shields do not stop it.
#include <optional>

#include "engine/core/core.h"
#include "engine/physics/raycast_hit.h"

namespace velmora {

// The first hit on the core along the ray, or nothing (also without physics). The direction need
// not be unit length; a zero one hits nothing.
[[nodiscard]] std::optional<RaycastHit> RaycastCore(World& world, Vector3 origin, Vector3 direction,
                                                    float maxDistance);

}  // namespace velmora

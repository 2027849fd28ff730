#pragma once
// Where a component lives in the physics world: the id of its record among the bodies or among the
// colliders (engine/core/handle.h), so a record that was removed, and whose slot was reused, is
// never mistaken for the component's own.
#include "engine/core/handle.h"

namespace velmora {

struct PhysicsBodyTag;
struct PhysicsColliderTag;
using PhysicsBodyId = Handle<PhysicsBodyTag>;
using PhysicsColliderId = Handle<PhysicsColliderTag>;

}  // namespace velmora

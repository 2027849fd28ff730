#pragma once
// The scene's side of physics: the Rigidbody and collider components, which put bodies and shapes in
// the world's PhysicsWorld (engine/physics) as they are shown and take them out as they are hidden.
#include "engine/physics/physics.h"
#include "engine/scene/box_collider.h"
#include "engine/scene/capsule_collider.h"
#include "engine/scene/collider.h"
#include "engine/scene/planet_collider.h"
#include "engine/scene/rigidbody.h"
#include "engine/scene/sphere_collider.h"

namespace velmora {

class ComponentRegistry;

// Lets templates and scenes name the physics components.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace velmora

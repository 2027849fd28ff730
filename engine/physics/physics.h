#pragma once
// Physics: bodies, colliders, the planet collider, layers, contacts, triggers and queries.
//
//   Rigidbody          mass, drag, gravity, velocities, forces; dynamic or kinematic
//   SphereCollider, BoxCollider, CapsuleCollider    shapes, solid or triggers
//   PlanetCollider     the planet's rock, answered by a PlanetShape
//   PhysicsWorld       fixed steps, the layer matrix, events, ray casts and sphere overlaps
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/layer_collision_matrix.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/planet_collider.h"
#include "engine/physics/planet_shape.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace velmora {

class ComponentRegistry;
class World;

// Lets templates and scenes name the physics components.
void RegisterPhysicsComponents(ComponentRegistry& registry);
// Creates the world's physics, keeps it as long as the world lives, makes it the PhysicsWorld
// service and runs it in the physics phase of every frame.
PhysicsWorld& InstallPhysics(World& world, const PhysicsWorldDef& def = {});

}  // namespace velmora
